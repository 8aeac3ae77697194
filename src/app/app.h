#pragma once

#include <QApplication>
#include <QString>

// The application object. Its own operations are static so that everything
// that needs the data folders or the memo conversions can use them without an
// App instance (the tests run under a plain QApplication).
class App : public QApplication
{
    Q_OBJECT
public:
    static constexpr int kMajorVersion = 1;
    static constexpr int kMinorVersion = 1;
    static constexpr int kBugVersion = 5;
    static constexpr char kShortVersion[] = "1.15";
    static constexpr char kPackageInfo[] = "for OMR card readers(Optical mark card reader)";
    static constexpr char kDataFolderName[] = "Pelkorafolder";

    App(int &argc, char **argv);

    // "Pelkorafolder" in the user's documents folder, made (with any missing
    // parents) when it is not there. Throws platform::IoError naming the folder
    // when it cannot be made or when something that is not a folder has its name.
    static QString getMyDocFolderItem();
    // The same in the shared documents folder; it holds the card definitions.
    static QString getSharedDecFolderItem();

    // A memo's line breaks as the markers "<LF>" and "<CR>", so that it fits on
    // one line of the card definitions file, and back.
    static QString EOLtoMarker(const QString &text);
    static QString MarkertoEOL(const QString &text);
};

// The program's run once the application object exists: builds the menu bar,
// opens the main window (whose open handler is the start-up) and runs the
// event loop. Returns the exit code: 1 when the start-up failed, whose reason
// has been shown by then; otherwise the event loop's.
int runProgram();

// Runs the event loop until the program quits and returns its exit code.
// Quitting (closing the main window) ends this loop only; outside it a close
// request does not disturb other event loops (a test's, a modal dialog's).
int runEventLoop();

// Ends the loop of runEventLoop with `exitCode`; does nothing when that loop
// is not running.
void quitEventLoop(int exitCode = 0);

// Deletes the main window (and the windows it owns), so that the next
// getMainWindow() builds and opens a fresh one. Used when the program ends and
// by tests that start the program more than once.
void destroyMainWindow();
