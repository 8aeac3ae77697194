#pragma once

#include "carddef/cardproc.h"
#include "carddef/cardprochost.h"
#include "platform/saturatingcounter.h"

#include <QMainWindow>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QAction;
class QMenu;
class MainMenuBar;

namespace readerreplies {
class ReaderLine;
}

namespace platform {
class AnchoredPlacement;
class ClickableLabel;
class UpDownArrows;
}

// The program's one document window. Besides its controls it carries the
// program's shared state: the properties below, the threshold label and the
// only-one-mark check box. Its methods are spread over the folders by subject:
// the reader exchange and read loop in reader/, the read data and debug log in
// mainwindow/, the settings files in settings/, the start-up in app/.
class mainWindow : public QMainWindow, public CardProcHost
{
    Q_OBJECT
public:
    explicit mainWindow(QWidget *parent = nullptr);
    ~mainWindow() override;

    // ---- properties (shared state) ----
    QString myReply;
    QString gError;
    QString buffFIle;             // absolute path of "buffFile.txt"
    bool abortReading = false;
    QString myDocFoler;           // the user data folder
    platform::SaturatingCounter cardsInTotal = 0;
    platform::SaturatingCounter cardsInRecent = 0;
    QString userSettingFile;      // absolute path of "userSettingFile.txt"
    QString PelkoraUserName;
    platform::SaturatingCounter multiMarkCount = 0;
    platform::SaturatingCounter multiMarkCards = 0;
    QString PelkoraUserOrganization;
    bool PelkoraSpaceToUnderbarFlg = false;
    bool PelkoraIncludeCardDefNameInFilenameFLg = false;
    bool PelkoraVerticalBarAtTabFlg = false;
    QString userStatusFile;       // absolute path of "userStatusFile.txt"
    qint64 PelkoraEAComDefValue = 0;
    bool PelkoraSaveAsCSVFormatFlg = true;
    bool debugModeFlg = false;
    bool PelkoraIncludeUserNameInFilenameFLg = false;

    // ---- non-visual parts owned for the whole run ----
    QSerialPort myOMR;
    QTimer DeviceListUpdator;
    CardProcClass myCardProc;

    // ---- control accessors, named as the controls ----
    QPlainTextEdit *DataViewArea() const;
    QPlainTextEdit *logArea() const;
    QPushButton *goButton() const;
    QLabel *cardsInLabel() const;
    QPushButton *testButton() const;
    QLabel *Label1() const;
    QComboBox *DevicesPopupMenu() const;
    platform::ClickableLabel *labelCardType() const;
    QCheckBox *onlyOneMarkCheckbox() const;
    QPushButton *clearDataButton() const;
    QPushButton *saveAsButton() const;
    platform::UpDownArrows *senseArrows() const;
    QLabel *sensitiveValue() const;
    platform::ClickableLabel *labelSense() const;
    QComboBox *cardListPopup() const;
    QPushButton *debugLogFileOutButton() const;

    // ---- control event handlers ----
    void goButton_Action();
    void myOMR_DataReceived();
    void myOMR_Error(QSerialPort::SerialPortError error);
    void DeviceListUpdator_Action();
    void testButton_Action();
    void DevicesPopupMenu_Change();
    bool labelCardType_MouseDown(int x, int y);
    void onlyOneMarkCheckbox_Action();
    void clearDataButton_Action();
    void saveAsButton_Action();
    void senseArrows_Up();
    void senseArrows_Down();
    bool labelSense_MouseDown(int x, int y);
    void cardListPopup_Change();
    void debugLogFileOutButton_Action();

    // ---- start-up and closing (app/) ----
    void Event_Open();
    // False until Event_Open has run through; a start-up that failed has
    // reported why, and the program ends instead of going on.
    bool startedUp() const { return m_startedUp; }

    // ---- menu actions ----
    bool _About_Action();
    bool _saveAsItem_Action();
    bool _clearDataMenu_Action();
    bool _readCardMenu_Action();
    bool _testOMRMenu_Action();
    bool _CardDefineItem_Action();
    bool _changeDebugMode_Action();
    bool _doPreference_Action();

    // ---- menu elements, named as the elements of the menu bar ----
    QMenu *OMRMenu() const;
    QAction *About() const;
    QAction *UntitledSeparator() const;
    QAction *changeDebugMode() const;
    QAction *CardDefineItem() const;
    QAction *doPreference() const;
    QAction *UntitledSeparator0() const;
    QAction *readCardMenu() const;
    QAction *testOMRMenu() const;
    QMenu *EditMenu() const;
    QAction *EditSelectAll() const;
    QAction *EditSeparator2() const;
    QAction *EditClear() const;
    QAction *EditPaste() const;
    QAction *EditCopy() const;
    QAction *EditCut() const;
    QAction *EditSeparator1() const;
    QAction *EditUndo() const;
    QMenu *FileMenu() const;
    QAction *FileQuit() const;
    QAction *clearDataMenu() const;
    QAction *saveAsItem() const;
    // Binds the menu items to the menu actions above, by item name.
    void AddMenuHandlers();

    // ---- reading cards (reader/) ----
    void goReadCards(int count);
    void goOneCard();
    void goManyCards();
    void doInit();
    void doSendCard();
    void doReadCard();
    bool getReply(int minBytes, int cycles);
    void doOpenPort();
    QString setErrMesStr(const QString &code) const;
    QString getReadAllColumns(int fieldCount, int timeoutMs);
    // A read (a test card or a run) is under way.
    bool isReading() const { return m_reading; }
    // The line the exchange talks over: the serial connection, unless a test
    // puts a scripted one in its place (nullptr gives the connection back).
    void setReaderLine(readerreplies::ReaderLine *line);

    // ---- read data, counters and output (mainwindow/) ----
    void saveDataViewArea();
    void loadDataViewArea();
    void doSaveAsData();
    QString changeOutString(const QString &viewText) const;
    QString YYYYMMDDString() const;
    void doClearData();
    void showCardsInLabel();
    // The view's text with its CRs; the widget only displays it.
    const QString &dataViewText() const { return m_dataViewText; }
    void setDataViewText(const QString &text);
    // Appends one read-data line and a CR, shows it and scrolls to the end.
    void appendReadDataLine(const QString &line);

    // ---- settings and status files (settings/) ----
    void loadUserSetting();
    void saveUserSetting();
    void loadUserStatus();
    void saveUserStatus();

    // ---- debug log (mainwindow/) ----
    void logView(const QString &entry) override;
    void doChangeDebugMode();
    void doSaveDebugLog();

    // ---- CardProcHost ----
    QString thresholdText() const override;
    bool onlyOneMark() const override;
    bool spaceToUnderbar() const override;
    bool verticalBarAtTab() const override;
    void addMultiMarks(qint64 marks, qint64 cards) override;
    void setCardListRows(const QStringList &rows, int selectedIndex) override;
    int cardListSelectedIndex() const override;
    QString userName() const override;
    QString userOrganization() const override;
    QString sharedDataFolder() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // Controls, created in _CreateControls0 in the order of the layout table.
    QPlainTextEdit *m_DataViewArea = nullptr;
    QPlainTextEdit *m_logArea = nullptr;
    QPushButton *m_goButton = nullptr;
    QLabel *m_cardsInLabel = nullptr;
    QPushButton *m_testButton = nullptr;
    QLabel *m_Label1 = nullptr;
    QComboBox *m_DevicesPopupMenu = nullptr;
    platform::ClickableLabel *m_labelCardType = nullptr;
    QCheckBox *m_onlyOneMarkCheckbox = nullptr;
    QPushButton *m_clearDataButton = nullptr;
    QPushButton *m_saveAsButton = nullptr;
    platform::UpDownArrows *m_senseArrows = nullptr;
    QLabel *m_sensitiveValue = nullptr;
    platform::ClickableLabel *m_labelSense = nullptr;
    QComboBox *m_cardListPopup = nullptr;
    QPushButton *m_debugLogFileOutButton = nullptr;
    platform::AnchoredPlacement *m_placement = nullptr;

    QString m_dataViewText;
    // The debug log's text with its CRs; logArea only displays it.
    QString m_logText;

    // ---- state of the read under way (reader/) ----
    bool m_reading = false;
    // The window was asked to close while a read was under way: closeEvent
    // asked the read to stop and kept the window. When the read has ended and
    // this is set, the read loop calls close() again, which then quits.
    bool m_quitAfterRead = false;
    // The read under way is a run: the start button stops it.
    bool m_readIsRun = false;
    // Cards of this read whose status was "0" but whose count or data never came.
    int m_lostCards = 0;
    // Above 0 while the program itself opens, sets up or closes the port: the
    // errors these calls raise (RTS on a line without it, say) are expected.
    int m_ownPortCalls = 0;
    // The serial error box was shown in this read / is on screen right now.
    bool m_serialErrorShown = false;
    bool m_serialErrorBoxOpen = false;
    std::shared_ptr<readerreplies::ReaderLine> m_portLine;
    readerreplies::ReaderLine *m_scriptedLine = nullptr;
    readerreplies::ReaderLine &readerLine();
    void writeCommand(const QByteArray &command);
    void discardStaleInput();
    void holdReadDisplay(bool hold);
    void closeReaderPort();
    QString selectedPortLocation() const;

    // ---- start-up (app/) ----
    bool m_startedUp = false;
};

// The one main window, created (and opened) on first use.
mainWindow *getMainWindow();
