#include "platform/qt/qt_paper.h"

#include "platform/device/printer.h"

namespace platform::qt {

QPageSize::PageSizeId PageId(int16_t paper) {
  switch (paper) {
    case kPaperLetter:
      return QPageSize::Letter;
    case kPaperLegal:
      return QPageSize::Legal;
    case kPaperA3:
      return QPageSize::A3;
    case kPaperA5:
      return QPageSize::A5;
    default:
      return QPageSize::A4;
  }
}

int16_t PaperNumber(QPageSize::PageSizeId id, int16_t fallback) {
  switch (id) {
    case QPageSize::Letter:
      return kPaperLetter;
    case QPageSize::Legal:
      return kPaperLegal;
    case QPageSize::A3:
      return kPaperA3;
    case QPageSize::A4:
      return kPaperA4;
    case QPageSize::A5:
      return kPaperA5;
    default:
      return fallback;
  }
}

}  // namespace platform::qt
