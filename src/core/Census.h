// Counts for finding what is never let go.
#pragma once

namespace vm {

/// How many objects exist, of every kind.
int LiveObjectCount();
/// Of those, how many the asset catalogue keeps: its definitions and templates, which stay once built.
int CataloguedObjectCount();

}  // namespace vm
