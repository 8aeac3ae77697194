#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Qt's file dialogs have no place for a prompt of their own, so it joins the
// title where the user sees it.
QString dialogTitle(const FileRequest &request)
{
    if (request.prompt.isEmpty())
        return request.title;
    if (request.title.isEmpty())
        return request.prompt;
    return request.title + QStringLiteral(" \u2014 ") + request.prompt;
}

// Asked before a save dialog's choice replaces an existing file. The text is
// the file dialog's own, so Qt's translations of it apply.
bool confirmReplace(QWidget *parent, const QString &title, const QString &path)
{
    const QString text = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    // A file name is no markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

class QtDialogs final : public Dialogs
{
public:
    void message(QWidget *parent, const QString &text) override
    {
        QMessageBox box(parent);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    ConfirmAnswer confirm(QWidget *parent, const ConfirmRequest &request) override
    {
        QMessageBox box(parent);
        box.setIcon(QMessageBox::Warning);
        box.setTextFormat(Qt::PlainText);
        box.setText(request.message);
        box.setInformativeText(request.explanation);

        QAbstractButton *action = request.actionCaption.isEmpty()
                ? box.addButton(QMessageBox::Ok)
                : box.addButton(request.actionCaption, QMessageBox::AcceptRole);
        QAbstractButton *alternate = request.alternateCaption.isEmpty()
                ? nullptr
                : box.addButton(request.alternateCaption, QMessageBox::DestructiveRole);
        // An empty caption keeps the platform's own for the cancel button.
        QAbstractButton *cancel = request.cancelCaption.isEmpty()
                ? box.addButton(QMessageBox::Cancel)
                : box.addButton(request.cancelCaption, QMessageBox::RejectRole);
        box.setDefaultButton(qobject_cast<QPushButton *>(action));
        box.setEscapeButton(cancel);
        box.exec();

        const QAbstractButton *clicked = box.clickedButton();
        if (clicked == action)
            return ConfirmAnswer::Action;
        if (alternate && clicked == alternate)
            return ConfirmAnswer::Alternate;
        return ConfirmAnswer::Cancel;
    }

    QString saveFile(QWidget *parent, const FileRequest &request) override
    {
        const QString start = request.suggestedName.isEmpty()
                ? request.startFolder
                : QDir(request.startFolder).filePath(request.suggestedName);
        QFileDialog dialog(parent, dialogTitle(request), start, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // The dialog's own question comes too early: it adds the suffix only
        // to a name without any dot, so for "v1.2" it would ask about "v1.2"
        // while "v1.2.cdef" is written. The question is asked here instead,
        // about the very name that is returned.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const QString path = withDefaultSuffix(dialog.selectedFiles().constFirst(), request.defaultSuffix);
            if (!QFileInfo::exists(path) || confirmReplace(parent, dialog.windowTitle(), path))
                return path;
            // Declined: back to the dialog, as its own question would do.
            dialog.selectFile(path);
        }
        return QString();
    }

    QString openFile(const FileRequest &request) override
    {
        return QFileDialog::getOpenFileName(nullptr, dialogTitle(request), request.startFolder,
                                            request.filter);
    }
};

QtDialogs &qtDialogs()
{
    static QtDialogs dialogs;
    return dialogs;
}

Dialogs *&installed()
{
    static Dialogs *dialogs = nullptr;
    return dialogs;
}

} // namespace

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty())
        return path;
    const QString ending = QStringLiteral(".") + suffix;
    if (QFileInfo(path).fileName().endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}

Dialogs &Dialogs::current()
{
    return installed() ? *installed() : qtDialogs();
}

void Dialogs::install(Dialogs *dialogs)
{
    installed() = dialogs;
}

void showMessage(QWidget *parent, const QString &text)
{
    Dialogs::current().message(parent, text);
}

} // namespace platform
