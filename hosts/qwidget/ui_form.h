#pragma once
// Forms of Qt Designer: a .ui file loaded as a live widget form and filled
// from its content file (NAME.ui.json beside it, in the format of the form
// files' content files).

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/content_file.h"

namespace hosts::qwidget {

// Loads the form of `path` and applies its content file when there is one.
// Null, with `error` set, for a file that cannot be read or is not a
// Designer form, or a content file that cannot be read. `warnings` receives
// the content file's warnings (unknown names, values a widget cannot take).
std::unique_ptr<QWidget> LoadUiForm(const QString& path, QString* error,
                                    std::vector<std::string>* warnings = nullptr);

// Applies content to the widgets of `form` by object name: text to line and
// text edits, captions to labels, buttons and group boxes, list items to list
// widgets and combo boxes, cells to table widgets (or a model of its own on
// another table view), columns and items to tree widgets, pictures to
// labels. Returns what could not be applied. A table sized beyond what a
// table widget may hold stops the content there with `error` set (when
// given) and the table untouched.
std::vector<std::string> ApplyWidgetContent(QWidget* form, const platform::forms::ContentFile& content,
                                            const QString& folder, std::string* error = nullptr);

}  // namespace hosts::qwidget
