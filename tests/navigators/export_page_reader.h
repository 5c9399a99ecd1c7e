// An exported tree page read back as a browser would: through libxml2's
// HTML parser, its rows, their cells' texts and their images.
#pragma once
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace export_page {

// One row of the page's table: the images of its first cell and the text
// of each cell (blanks and no-break spaces trimmed).
struct row_s {
  // Images are taken only from the first cell, where the connectors, check box and icon sit.
  std::vector<std::string> images;
  std::vector<std::string> cells;
};

// Trimming repeats until nothing changes, since spaces, newlines and trailing no-break spaces can
// alternate. "Name", NBSP, NBSP, space loses the space first, then each no-break space. A leading
// no-break space is kept.
inline std::string trimmed(std::string text) {
  const std::string nbsp = "\xC2\xA0";
  bool changed = true;
  while (changed) {
    changed = false;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) {
      text.pop_back();
      changed = true;
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) {
      text.erase(0, 1);
      changed = true;
    }
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, nbsp) == 0) {
      text.erase(text.size() - 2);
      changed = true;
    }
  }
  return text;
}

// xmlNodeGetContent joins the text of all descendants; the copy is made before the libxml2 buffer
// is freed, and a null result gives "".
inline std::string content(xmlNode *node) {
  xmlChar *text = xmlNodeGetContent(node);
  std::string out = text != nullptr ? reinterpret_cast<const char *>(text) : "";
  xmlFree(text);
  return out;
}

inline std::string attribute(xmlNode *node, const char *name) {
  xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
  std::string out = value != nullptr ? reinterpret_cast<const char *>(value) : "";
  xmlFree(value);
  return out;
}

// Element names compare without regard to case, since HTML tags may be written in either case.
inline bool named(xmlNode *node, const char *name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

// The walk visits n and each following sibling and descends into each one, so matches come out in
// document order.
inline void collect(xmlNode *node, const char *name, std::vector<xmlNode *> *out) {
  for (xmlNode *n = node; n != nullptr; n = n->next) {
    if (named(n, name))
      out->push_back(n);
    collect(n->children, name, out);
  }
}

// The search starts at the node's children, so the node itself never matches; a null node gives an
// empty list.
inline std::vector<xmlNode *> all(xmlNode *node, const char *name) {
  std::vector<xmlNode *> out;
  if (node != nullptr)
    collect(node->children, name, &out);
  return out;
}

// The page as parsed: whether the parser met an error, its meta values,
// and the rows below the titles.
struct page_s {
  std::string path;
  std::string text;
  // The flag starts true, so a page that cannot be read at all counts as a parse error.
  bool parse_error = true;
  std::vector<std::string> titles;
  std::vector<row_s> rows;
  std::vector<std::string> images; // every img's src
  std::string meta_title;
};

inline page_s read_page(const std::string &path) {
  page_s page;
  page.path = path;
  std::ifstream in(path, std::ios::binary);
  std::stringstream all_text;
  all_text << in.rdbuf();
  page.text = all_text.str();
  htmlParserCtxtPtr context = htmlNewParserCtxt();
  // NOERROR and NOWARNING only silence the reports; the last error stays on the context and is
  // read next. NONET keeps the parser off the network.
  htmlDocPtr doc = htmlCtxtReadFile(context, path.c_str(), "UTF-8", HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  const xmlError *error = xmlCtxtGetLastError(context);
  // Warnings do not count here; only errors at XML_ERR_ERROR or above do.
  page.parse_error = doc == nullptr || (error != nullptr && error->level >= XML_ERR_ERROR);
  if (doc != nullptr) {
    xmlNode *root = xmlDocGetRootElement(doc);
    for (xmlNode *meta : all(root, "meta"))
      if (attribute(meta, "name") == "Page title")
        page.meta_title = attribute(meta, "content");
    for (xmlNode *img : all(root, "img"))
      page.images.push_back(attribute(img, "src"));
    // The first tr holds the column titles, and every later tr is a data row.
    bool first = true;
    for (xmlNode *tr : all(root, "tr")) {
      std::vector<xmlNode *> cells = all(tr, "td");
      if (first) {
        for (xmlNode *td : cells)
          page.titles.push_back(trimmed(content(td)));
        first = false;
        continue;
      }
      row_s row;
      for (std::size_t i = 0; i < cells.size(); ++i) {
        row.cells.push_back(trimmed(content(cells[i])));
        if (i == 0)
          for (xmlNode *img : all(cells[i], "img"))
            row.images.push_back(attribute(img, "src"));
      }
      page.rows.push_back(row);
    }
    // The document and the context are freed separately, and the strings kept in page are copies.
    xmlFreeDoc(doc);
  }
  htmlFreeParserCtxt(context);
  return page;
}

} // namespace export_page
