// The job methods of the print control.

#include "NewPrev/control/pagora.h"
#include "NewPrev/control/print_bas.h"
#include "NewPrev/job/driver.h"
#include "NewPrev/job/interin.h"
#include "NewPrev/preview/prview.h"

namespace newprev {

bool Pagora::Preview() { return RunPreview(*this); }

bool Pagora::LVPrint() { return RunLVPrint(*this); }

bool Pagora::ShowPrinter() { return newprev::ShowPrinter(*this); }

void Pagora::PrinterEin() { newprev::PrinterEin(*this); }

void Pagora::CloseJobWindows() {
  Prview::Instance().Finir();
  Interin::Instance().Finito();
}

}  // namespace newprev
