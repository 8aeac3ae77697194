// The program's start-up and end: the one main window, its open steps and
// what closing it does.
#include "app/app.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainmenubar.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "settings/aboutwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <cstdlib>

namespace {

QPointer<mainWindow> &theMainWindow()
{
    static QPointer<mainWindow> window;
    return window;
}

bool &eventLoopRunning()
{
    static bool running = false;
    return running;
}

QString childOf(const QString &folder, const char *name)
{
    return QDir(folder).absoluteFilePath(QLatin1String(name));
}

} // namespace

mainWindow *getMainWindow()
{
    QPointer<mainWindow> &window = theMainWindow();
    if (!window) {
        auto *created = new mainWindow;
        // Known before it opens: the open steps reach the window through here
        // and must get this one, not build a second.
        window = created;
        created->show();
        created->Event_Open();
    }
    return window;
}

void destroyMainWindow()
{
    delete theMainWindow().data();
    theMainWindow().clear();
}

int runProgram()
{
    // Built before the window, which takes it as its menu bar.
    getMainMenuBar();
    const mainWindow *window = getMainWindow();
    if (!window->startedUp()) {
        // Nothing half set up is left running.
        destroyMainWindow();
        return EXIT_FAILURE;
    }
    const int exitCode = runEventLoop();
    destroyMainWindow();
    return exitCode;
}

int runEventLoop()
{
    eventLoopRunning() = true;
    const int exitCode = QApplication::exec();
    eventLoopRunning() = false;
    return exitCode;
}

void quitEventLoop(int exitCode)
{
    // QCoreApplication::exit outside exec() would leave every later event loop
    // returning at once; a close outside the program's own loop quits nothing.
    if (eventLoopRunning())
        QCoreApplication::exit(exitCode);
}

void mainWindow::Event_Open()
{
    m_startedUp = platform::runGuarded([this] {
        myDocFoler = App::getMyDocFolderItem();
        try {
            myCardProc.initCardDefinition();
        } catch (const platform::IoError &error) {
            // A definitions file that is there but cannot be read may hold the
            // user's only copy of their definitions: say so and run on the
            // built-in ones, which the processor has laid down and will not
            // save over that file. Without a shared folder there is nothing
            // to run on, and the start-up ends.
            const bool unreadableFile = myCardProc.saveRefused() && !myCardProc.cardDefFile.isEmpty();
            if (!unreadableFile)
                throw;
            platform::showMessage(this, error.message());
        }
        myCardProc.resetCardDefinition();
        userSettingFile = childOf(myDocFoler, "userSettingFile.txt");
        loadUserSetting();
        if ((PelkoraUserName + PelkoraUserOrganization).isEmpty()) {
            getAboutWindow()->exec();
            if (!(PelkoraUserName + PelkoraUserOrganization).isEmpty())
                saveUserSetting();
        }
        buffFIle = childOf(myDocFoler, "buffFile.txt");
        userStatusFile = childOf(myDocFoler, "userStatusFile.txt");
        if (QFileInfo::exists(buffFIle)) {
            loadDataViewArea();
        } else {
            setDataViewText(QString());
            saveDataViewArea();
        }
        saveAsItem()->setEnabled(true);
        About()->setEnabled(true);
        debugModeFlg = true;
        doChangeDebugMode();
        showCardsInLabel();
    });
}

void mainWindow::closeEvent(QCloseEvent *event)
{
    if (m_reading) {
        // The read is asked to stop and keeps its data; it closes the window
        // again when it has ended.
        abortReading = true;
        m_quitAfterRead = true;
        event->ignore();
        return;
    }
    // A change of the definitions whose write failed would end with the
    // program: one more try, reported should it fail again.
    platform::runGuarded([this] {
        if (myCardProc.definitionsFileBehind())
            myCardProc.saveCardDefinitions();
    });
    QMainWindow::closeEvent(event);
    // The program ends with its main window, whatever other windows are open.
    quitEventLoop(0);
}

QString mainWindow::sharedDataFolder()
{
    return App::getSharedDecFolderItem();
}
