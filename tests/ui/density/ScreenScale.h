#pragma once

namespace zelmora::testing {

// Device pixels to a logical pixel on every screen of this run.
extern double screenScale;

}  // namespace zelmora::testing
