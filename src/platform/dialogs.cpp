#include "platform/dialogs.h"

#include <QDir>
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
        return QFileDialog::getSaveFileName(parent, dialogTitle(request), start, request.filter);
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
