#pragma once

namespace velmora {

// Readies libgsf before its first use. The library registers its object
// types lazily and without a lock, so two threads meeting it for the first
// time at once (the command line reads its two workbooks so) may register a
// type twice and crash; gsf_init registers them all. Called once per
// process whatever the threads; cheap afterwards.
void PreparerLibgsf();

}  // namespace velmora
