// Changes whenever a class may have changed its id (the schemas forgotten,
// an id fixed): what a caller cached of classes by id is good while it
// stands.
#pragma once

unsigned OM__ask_schema_generation();
