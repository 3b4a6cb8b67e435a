#include "optionsdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void showDemoOptionsDialog(QWidget *window)
{
    // Everything lives for this one opening only, so each opening starts from
    // the same state and nothing the user changes is kept. Destruction runs in
    // reverse order; each widget leaves the dialog as it goes.
    QDialog dialog(window, Qt::WindowFlags());
    dialog.setWindowTitle(QStringLiteral("Tùy chọn · Demo"));
    QVBoxLayout layout(&dialog);

    QLabel heading(QStringLiteral("THIẾT LẬP TRÌNH DIỄN"));
    layout.addWidget(&heading);
    QCheckBox sounds(QStringLiteral("Âm thanh giao diện"));
    sounds.setChecked(true);
    layout.addWidget(&sounds);
    QCheckBox enterGame(QStringLiteral("Tự động vào game sau cập nhật"));
    layout.addWidget(&enterGame);
    QLabel note(QStringLiteral("Các tùy chọn chỉ minh họa, không ghi cấu hình game."));
    layout.addWidget(&note);
    QPushButton agree(QStringLiteral("Đồng ý"));
    layout.addWidget(&agree);
    QObject::connect(&agree, &QAbstractButton::clicked, &dialog, &QDialog::accept);

    dialog.setStyleSheet(
        QStringLiteral("QDialog{background:#182426;} QLabel,QCheckBox{color:#ecdbb2;padding:8px;} "
                       "QPushButton{padding:10px;background:#b98c42;color:#181a16;}"));
    // Accepted or rejected, the outcome is the same: nothing is stored.
    dialog.exec();
}
