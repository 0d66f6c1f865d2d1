#pragma once

// The software update's file chooser, made for a finger: the packages on the update media
// (updatePackages) as a list of large rows, one touch to choose and Open to take it; nothing
// to type and no folder to find.

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace pendant {

class UpdateChooser : public QDialog {
    Q_OBJECT
  public:
    explicit UpdateChooser(const QString& media, QWidget* parent = nullptr);

    // Lists the media's packages again (a stick put in while the chooser is open).
    void refresh();
    // The chosen package's path; empty until a row is chosen.
    QString chosen() const;

    // Opens the chooser modally: the chosen path, empty when cancelled.
    static QString choose(QWidget* parent, const QString& media);

  private:
    QString media_;
    QListWidget* list_ = nullptr;
    QLabel* empty_ = nullptr;
    QPushButton* open_ = nullptr;
};

}  // namespace pendant
