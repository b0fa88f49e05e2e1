#pragma once
// The classic paper numbers and Qt's page sizes.

#include <QPageSize>
#include <cstdint>

namespace platform::qt {

// Qt's page size for a paper number (A4 for any number without one).
QPageSize::PageSizeId PageId(int16_t paper);
// The paper number of a Qt page size; `fallback` for a size without one.
int16_t PaperNumber(QPageSize::PageSizeId id, int16_t fallback);

}  // namespace platform::qt
