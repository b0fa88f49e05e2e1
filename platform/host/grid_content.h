#pragma once
// What a grid control can answer about its content as a whole, beside its
// late-bound members: a grid of millions of rows answers the last row that
// holds anything without being read cell by cell. A printer of grids asks
// for it through dynamic_cast and reads the cells when a grid cannot say.

#include <cstdint>

namespace platform {

class GridContentExtent {
 public:
  virtual ~GridContentExtent() = default;
  // The last row with a text or a picture in any column; 0 when no row
  // after the first has any.
  virtual int32_t LastRowWithContent() const = 0;
};

}  // namespace platform
