#pragma once

// The add-target dialog: shows the taught point of the teach file table's current row and, on
// OK, appends one row built from the working set's row (not from the dialog's fields) to the
// target list.

#include <QObject>
#include <QString>
#include <memory>

#include "motion/TargetList.h"

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pendant {

class tempTeachData;

class Add_Target_Dialog : public QObject {
    Q_OBJECT
  public:
    // `td` has its current row set to the point; `posName` is the name the teaching screen
    // shows for it; `onAdd` receives the row on OK.
    Add_Target_Dialog(QWidget* parent, std::shared_ptr<tempTeachData> td, const QString& posName,
                      bool aux, std::function<void(const TargetRow&)> onAdd);
    ~Add_Target_Dialog() override;

    // Makes the working set's row `source` current; false when there is no such row.
    static bool selectPoint(tempTeachData& td, int source);

    QDialog* dialog() const { return dialog_; }
    int exec();

    void AT_Open();
    void AT_Btn_OK_clicked();
    void AT_Btn_Cancel_clicked();
    void AT_Radiobtn_Pos_clicked();
    void AT_Radiobtn_Jnt_clicked();

    int last_radiobtn_path = 1;

  private:
    QDialog* dialog_ = nullptr;
    std::shared_ptr<tempTeachData> td_;
    bool aux_ = false;
    std::function<void(const TargetRow&)> onAdd_;
    QRadioButton *pos_ = nullptr, *jnt_ = nullptr, *linear_ = nullptr, *ptp_ = nullptr;
};

}  // namespace pendant
