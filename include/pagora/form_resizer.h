#pragma once
/// @file
/// pagora::FormResizer: lays a Qt form out for the screen it runs on and at
/// any zoom.

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

#include "pagora/export.h"

class QWidget;

namespace pagora {

class FormResizerPrivate;

/// Lays a form designed on one screen out for the screen it runs on, and
/// again at any zoom percentage.
///
/// @code
/// pagora::FormResizer resizer(&orderForm, QSize(1024, 768));  // the screen it was designed on
/// resizer.adaptToScreen();    // once, before the form is first shown
/// QObject::connect(zoomBox, &QSpinBox::valueChanged, &resizer, [&](int percent) {
///   if (!resizer.setZoom(percent)) qWarning() << resizer.lastError();
/// });
/// @endcode
///
/// Positions, sizes and fonts of the form's widgets are scaled, table columns
/// and rows and tree view columns with them; each widget's font is scaled once
/// from its own size, whatever it inherits. On a window laid out by Qt
/// layouts the zoom goes through the window's size, the fonts and the
/// layouts' margins and spacing, and the layouts place the widgets. Zooming
/// back to 100 restores the captured layout exactly. A FormPrinter on the
/// same form prints it as designed, whatever zoom it shows.
class PAGORA_EXPORT FormResizer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
  Q_PROPERTY(double factor READ factor)
  Q_PROPERTY(QSize designScreen READ designScreen WRITE setDesignScreen)
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)

 public:
  /// Resizes `form` and its child widgets; the form was designed on a screen
  /// of `designScreen` pixels (by default the screen the program runs on, so
  /// adaptToScreen() changes nothing).
  explicit FormResizer(QWidget* form, QSize designScreen = QSize(), QObject* parent = nullptr);
  /// Leaves the form as it is now.
  ~FormResizer() override;

  /// The form the resizer lays out.
  QWidget* form() const;
  /// The screen the form was designed on, in pixels.
  ///@{
  QSize designScreen() const;
  void setDesignScreen(QSize pixels);
  ///@}
  /// Whether adaptToScreen() adapts the form.
  ///@{
  bool isEnabled() const;
  void setEnabled(bool on);
  ///@}

  /// Adapts the form to the screen it runs on, as at its first paint: when
  /// the screen differs from the design screen, every widget is scaled by the
  /// ratio of the two.
  void adaptToScreen();

  /// The zoom in percent of the adapted layout; setZoom() is false (and
  /// errorOccurred() is raised) for a value the component refuses (0 or
  /// less).
  ///@{
  int zoom() const;
  bool setZoom(int percent);
  ///@}
  /// The scale the form shows now against its design: the screen ratio times
  /// the zoom.
  double factor() const;

  /// The message of the last failure, empty after a call that succeeded.
  QString lastError() const;

 Q_SIGNALS:
  /// The zoom changed to `percent`.
  void zoomChanged(int percent);
  /// A zoom was refused; `message` says why.
  void errorOccurred(const QString& message);

 private:
  std::unique_ptr<FormResizerPrivate> d_;
};

}  // namespace pagora
