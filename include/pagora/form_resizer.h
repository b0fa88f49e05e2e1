#pragma once
// Fitora for Qt programs: lays a form designed on one screen out for the
// screen it runs on, and again at any zoom percentage.
//
//   pagora::FormResizer resizer(&myForm, QSize(1024, 768));  // the screen it was designed on
//   resizer.adaptToScreen();   // once, before the form is first shown
//   resizer.setZoom(150);      // every widget at 150 % of the adapted layout
//
// Positions, sizes and fonts of the form's widgets are scaled, table columns
// and rows and tree view columns with them. Zooming back to 100 restores the
// captured layout exactly. A FormPrinter on the same form prints it as
// designed, whatever zoom it shows.

#include <QObject>
#include <QSize>
#include <QString>
#include <memory>

#include "pagora/export.h"

class QWidget;

namespace pagora {

class FormResizerPrivate;

class PAGORA_EXPORT FormResizer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
  Q_PROPERTY(double factor READ factor)
  Q_PROPERTY(QSize designScreen READ designScreen WRITE setDesignScreen)
  Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)

 public:
  // Resizes `form` and its child widgets; the form was designed on a screen
  // of `designScreen` pixels (by default the screen the program runs on, so
  // adaptToScreen() changes nothing).
  explicit FormResizer(QWidget* form, QSize designScreen = QSize(), QObject* parent = nullptr);
  ~FormResizer() override;

  QWidget* form() const;
  QSize designScreen() const;
  void setDesignScreen(QSize pixels);
  // Whether adaptToScreen() adapts the form.
  bool isEnabled() const;
  void setEnabled(bool on);

  // Adapts the form to the screen it runs on, as at its first paint: when
  // the screen differs from the design screen, every widget is scaled by the
  // ratio of the two.
  void adaptToScreen();

  // The zoom in percent of the adapted layout; false (and errorOccurred)
  // for a value the component refuses (0 or less).
  int zoom() const;
  bool setZoom(int percent);
  // The scale the form shows now against its design: the screen ratio times
  // the zoom.
  double factor() const;

  QString lastError() const;

 Q_SIGNALS:
  void zoomChanged(int percent);
  void errorOccurred(const QString& message);

 private:
  std::unique_ptr<FormResizerPrivate> d_;
};

}  // namespace pagora
