// The read-data view, its buffer file, the counters and the output files.
#include "mainwindow/mainwindow.h"

#include "mainwindow/bufferfile.h"
#include "mainwindow/outputformat.h"
#include "mainwindow/textview.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/knownfolders.h"
#include "platform/textfile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int kFirstDefinitionSlot = 0;
constexpr int kDefinitionStringField = 1;

} // namespace

// ---- handlers and menu actions ----

void mainWindow::saveAsButton_Action()
{
    platform::runGuarded([this] { doSaveAsData(); });
}

bool mainWindow::_saveAsItem_Action()
{
    platform::runGuarded([this] { doSaveAsData(); });
    return true;
}

void mainWindow::clearDataButton_Action()
{
    platform::runGuarded([this] { doClearData(); });
}

bool mainWindow::_clearDataMenu_Action()
{
    platform::runGuarded([this] { doClearData(); });
    return true;
}

// ---- the view ----

void mainWindow::setDataViewText(const QString &text)
{
    m_dataViewText = text;
    DataViewArea()->setPlainText(outputformat::displayText(text));
}

void mainWindow::appendReadDataLine(const QString &line)
{
    const QString record = line + QChar(u'\r');
    m_dataViewText += record;
    textview::appendAndScroll(DataViewArea(), record);
}

// ---- the buffer file ----

void mainWindow::saveDataViewArea()
{
    // Written beside and then moved over the old file, so a failed write keeps
    // the previous buffer and leaves the status file alone.
    bufferfile::writeBufferFile(buffFIle, m_dataViewText);
    saveUserStatus();
}

void mainWindow::loadDataViewArea()
{
    QString text;
    if (QFileInfo::exists(buffFIle))
        text = bufferfile::readBufferFile(buffFIle);
    setDataViewText(text);
    loadUserStatus();
}

// ---- saving the read data ----

QString mainWindow::changeOutString(const QString &viewText) const
{
    return outputformat::convertViewText(viewText, PelkoraSaveAsCSVFormatFlg
                                                           ? outputformat::OutputForm::Csv
                                                           : outputformat::OutputForm::Tab);
}

QString mainWindow::YYYYMMDDString() const
{
    return outputformat::timeStamp(platform::now());
}

void mainWindow::doSaveAsData()
{
    if (m_dataViewText.isEmpty())
        return;

    platform::FileRequest request;
    request.title = QStringLiteral("名前をつけて保存");
    request.prompt = QStringLiteral("読み取りデータに名前をつけて保存します。");
    request.startFolder = platform::SpecialFolders::documents();
    // The name always comes from the first built-in definition, whichever
    // definition is selected: that is what users' existing file names carry.
    request.suggestedName = outputformat::suggestedOutputName(
            PelkoraUserName, PelkoraIncludeUserNameInFilenameFLg,
            myCardProc.cda(kFirstDefinitionSlot).str(kDefinitionStringField),
            PelkoraIncludeCardDefNameInFilenameFLg, YYYYMMDDString());
    request.filter = PelkoraSaveAsCSVFormatFlg ? QStringLiteral("Text File (*.csv)")
                                               : QStringLiteral("Text File (*.txt)");

    const QString path = platform::Dialogs::current().saveFile(this, request);
    if (path.isEmpty())
        return;
    platform::TextFile::writeWhole(path, changeOutString(m_dataViewText));
}

// ---- clearing ----

void mainWindow::doClearData()
{
    platform::ConfirmRequest request;
    request.message = QStringLiteral("読み取りデータを消去しますか?");
    request.explanation = QStringLiteral("保存されていないデータは、失われてしまいます。");
    request.actionCaption = QStringLiteral("消去");
    if (platform::Dialogs::current().confirm(this, request) != platform::ConfirmAnswer::Action)
        return;

    // The buffer file goes first: if it cannot be written, the view and the
    // counters stay as they are, still matching what is stored.
    bufferfile::writeBufferFile(buffFIle, QString());
    setDataViewText(QString());
    cardsInTotal = 0;
    cardsInRecent = 0;
    multiMarkCards = 0;
    multiMarkCount = 0;
    showCardsInLabel();
    saveUserStatus();
}

// ---- counters ----

void mainWindow::showCardsInLabel()
{
    const outputformat::CardCounters counters{cardsInTotal, cardsInRecent, multiMarkCount,
                                              multiMarkCards};
    cardsInLabel()->setText(
            outputformat::counterLabelText(counters, onlyOneMarkCheckbox()->isChecked()));
}
