#include "pagora/form_resizer.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <vector>

#include "Ajustor/control/fitora.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "platform/host/property_bag.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui/ui.h"

namespace pagora {

// What the component's passes leave to the Qt side of the form: the window's
// size, the layouts' margins and spacing and the tables' row heights, as
// they were before the first pass; each pass then sets them to these values
// times the form's factor, so a factor of 1 gives them back exactly.
class QtSideOfTheForm {
 public:
  void Capture(QWidget* form) {
    if (captured_) return;
    captured_ = true;
    window_ = form->size();
    for (QLayout* l : form->findChildren<QLayout*>()) {
      LayoutState s{l, l->contentsMargins(), l->spacing(), -1, -1};
      if (auto* grid = qobject_cast<QGridLayout*>(l)) {
        s.horizontal = grid->horizontalSpacing();
        s.vertical = grid->verticalSpacing();
      } else if (auto* f = qobject_cast<QFormLayout*>(l)) {
        s.horizontal = f->horizontalSpacing();
        s.vertical = f->verticalSpacing();
      }
      layouts_.push_back(s);
    }
    for (QTableView* t : form->findChildren<QTableView*>()) {
      TableState s{t, t->verticalHeader()->defaultSectionSize(), {}};
      const int rows = t->model() ? t->model()->rowCount() : 0;
      s.rows.reserve(static_cast<size_t>(rows));
      for (int r = 0; r < rows; ++r) s.rows.push_back(t->rowHeight(r));
      tables_.push_back(std::move(s));
    }
  }

  void Apply(QWidget* form, double factor) {
    if (!captured_ || !(factor > 0)) return;
    auto scaled = [factor](int v) { return v < 0 ? v : qRound(v * factor); };
    for (const LayoutState& s : layouts_) {
      if (!s.layout) continue;
      const QMargins& m = s.margins;
      s.layout->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()),
                                   scaled(m.bottom()));
      if (auto* grid = qobject_cast<QGridLayout*>(s.layout)) {
        grid->setHorizontalSpacing(scaled(s.horizontal));
        grid->setVerticalSpacing(scaled(s.vertical));
      } else if (auto* f = qobject_cast<QFormLayout*>(s.layout)) {
        f->setHorizontalSpacing(scaled(s.horizontal));
        f->setVerticalSpacing(scaled(s.vertical));
      } else if (s.spacing >= 0) {
        s.layout->setSpacing(scaled(s.spacing));
      }
    }
    for (const TableState& s : tables_) {
      if (!s.view) continue;
      s.view->verticalHeader()->setDefaultSectionSize(std::max(1, scaled(s.default_row)));
      const int rows = s.view->model() ? s.view->model()->rowCount() : 0;
      for (int r = 0; r < rows && static_cast<size_t>(r) < s.rows.size(); ++r) {
        s.view->setRowHeight(r, std::max(1, scaled(s.rows[static_cast<size_t>(r)])));
      }
    }
    // The window follows, and a layout lays its widgets out in it again.
    form->resize(std::max(1, scaled(window_.width())), std::max(1, scaled(window_.height())));
    if (form->layout()) form->layout()->activate();
  }

 private:
  struct LayoutState {
    QPointer<QLayout> layout;
    QMargins margins;
    int spacing;
    int horizontal;
    int vertical;
  };
  struct TableState {
    QPointer<QTableView> view;
    int default_row;
    std::vector<int> rows;
  };
  bool captured_ = false;
  QSize window_;
  std::vector<LayoutState> layouts_;
  std::vector<TableState> tables_;
};

class FormResizerPrivate {
 public:
  QPointer<QWidget> form;
  std::shared_ptr<hosts::qwidget::WidgetForm> host_form;
  std::shared_ptr<ajustor::Fitora> fitora;
  std::shared_ptr<hosts::qwidget::WidgetSite> site;
  QtSideOfTheForm qt_side;
  QString last_error;
};

FormResizer::FormResizer(QWidget* form, QSize designScreen, QObject* parent)
    : QObject(parent), d_(std::make_unique<FormResizerPrivate>()) {
  platform::qt::EnsureApplication();
  // A program using the library gets Qt's services unless it installed its
  // own.
  platform::qt::InstallQtPlatform();
  d_->form = form;
  d_->host_form = hosts::qwidget::WidgetForm::For(form);
  d_->fitora = ajustor::Fitora::Make();
  d_->site = hosts::qwidget::WidgetSite::Place(d_->host_form, d_->fitora, u"Fitora1");
  d_->fitora->OnSite(d_->site.get());
  // A new component takes the screen it runs on as its design screen; its
  // settings go through the property bag as a container saves and loads a
  // new control, which gives it its saved zoom of 100.
  platform::IgnoreError(d_->fitora->InitProperties());
  platform::MemoryPropertyBag bag;
  d_->fitora->WriteProperties(bag);
  d_->fitora->ReadProperties(bag);
  if (designScreen.isValid()) setDesignScreen(designScreen);
  // After each pass of the component (also those a print job runs to print
  // the form as designed) the window, the layouts and the tables' rows
  // follow the form's factor.
  d_->fitora->AfterLayout = [d = d_.get()] {
    if (d->form) d->qt_side.Apply(d->form, d->fitora->Factor());
  };
}

FormResizer::~FormResizer() = default;

QWidget* FormResizer::form() const { return d_->form; }

QSize FormResizer::designScreen() const {
  return QSize(d_->fitora->SetScale(), d_->fitora->HScale());
}

void FormResizer::setDesignScreen(QSize pixels) {
  d_->fitora->SetSetScale(pixels.width());
  d_->fitora->SetHScale(pixels.height());
}

bool FormResizer::isEnabled() const { return d_->fitora->Enabled(); }
void FormResizer::setEnabled(bool on) { d_->fitora->SetEnabled(on); }

void FormResizer::adaptToScreen() {
  if (!d_->form) return;
  d_->host_form->Refresh();
  if (!d_->fitora->Enabled()) return;
  d_->qt_side.Capture(d_->form);
  d_->fitora->OnPaint();
}

int FormResizer::zoom() const { return d_->fitora->Zoom(); }

bool FormResizer::setZoom(int percent) {
  d_->last_error.clear();
  if (!d_->form) {
    d_->last_error = QStringLiteral("the form was destroyed");
  } else if (percent < -32768 || percent > 32767) {
    d_->last_error = QStringLiteral("Zoom %1 is out of range").arg(percent);
  } else if (percent <= 0) {
    // The component ignores it, for late-bound hosts; a typed caller is told.
    d_->last_error =
        QStringLiteral("Zoom %1 is not above 0: the layout stays as it is").arg(percent);
  } else {
    d_->qt_side.Capture(d_->form);
    if (platform::Status s = d_->fitora->SetZoom(static_cast<int16_t>(percent)); !s) {
      d_->last_error =
          QStringLiteral("Zoom %1: ").arg(percent) + QString::fromStdU16String(s.error().message);
    }
  }
  if (!d_->last_error.isEmpty()) {
    Q_EMIT errorOccurred(d_->last_error);
    return false;
  }
  Q_EMIT zoomChanged(percent);
  return true;
}

double FormResizer::factor() const { return d_->fitora->Factor(); }

QString FormResizer::lastError() const { return d_->last_error; }

}  // namespace pagora
