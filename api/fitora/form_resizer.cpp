#include "pagora/form_resizer.h"

#include <QPointer>
#include <QWidget>

#include "Ajustor/control/fitora.h"
#include "hosts/qwidget/widget_host.h"
#include "hosts/qwidget/widget_site.h"
#include "platform/host/property_bag.h"
#include "platform/host/steps.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui/ui.h"

namespace pagora {

class FormResizerPrivate {
 public:
  QPointer<QWidget> form;
  std::shared_ptr<hosts::qwidget::WidgetForm> host_form;
  std::shared_ptr<ajustor::Fitora> fitora;
  std::shared_ptr<hosts::qwidget::WidgetSite> site;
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
  d_->fitora->OnPaint();
}

int FormResizer::zoom() const { return d_->fitora->Zoom(); }

bool FormResizer::setZoom(int percent) {
  d_->last_error.clear();
  if (!d_->form) {
    d_->last_error = QStringLiteral("the form was destroyed");
  } else if (percent < -32768 || percent > 32767) {
    d_->last_error = QStringLiteral("Zoom %1 is out of range").arg(percent);
  } else if (platform::Status s = d_->fitora->SetZoom(static_cast<int16_t>(percent)); !s) {
    d_->last_error =
        QStringLiteral("Zoom %1: ").arg(percent) + QString::fromStdU16String(s.error().message);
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
