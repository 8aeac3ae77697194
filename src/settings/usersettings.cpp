// The main window's side of the user settings and user status files: it copies
// between its properties and controls and the file records, and does the I/O.
#include "mainwindow/mainwindow.h"
#include "settings/usersettingsfile.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

#include <stdexcept>

namespace {

UserSettings settingsOf(const mainWindow &window)
{
    UserSettings settings;
    settings.organization = window.PelkoraUserOrganization;
    settings.name = window.PelkoraUserName;
    settings.threshold = window.sensitiveValue()->text();
    settings.eaComDefValue = window.PelkoraEAComDefValue;
    settings.onlyOneMark = window.onlyOneMarkCheckbox()->isChecked();
    settings.spaceToUnderbar = window.PelkoraSpaceToUnderbarFlg;
    settings.verticalBarAtTab = window.PelkoraVerticalBarAtTabFlg;
    settings.includeCardDefNameInFilename = window.PelkoraIncludeCardDefNameInFilenameFLg;
    settings.saveAsCsv = window.PelkoraSaveAsCSVFormatFlg;
    settings.includeUserNameInFilename = window.PelkoraIncludeUserNameInFilenameFLg;
    return settings;
}

void giveSettings(mainWindow &window, const UserSettings &settings)
{
    window.PelkoraUserOrganization = settings.organization;
    window.PelkoraUserName = settings.name;
    window.sensitiveValue()->setText(settings.threshold);
    window.PelkoraEAComDefValue = settings.eaComDefValue;
    // setChecked does not emit clicked(), to which the check box's handler is
    // bound: loading must not write the file it is reading.
    window.onlyOneMarkCheckbox()->setChecked(settings.onlyOneMark);
    window.PelkoraSpaceToUnderbarFlg = settings.spaceToUnderbar;
    window.PelkoraVerticalBarAtTabFlg = settings.verticalBarAtTab;
    window.PelkoraIncludeCardDefNameInFilenameFLg = settings.includeCardDefNameInFilename;
    window.PelkoraSaveAsCSVFormatFlg = settings.saveAsCsv;
    window.PelkoraIncludeUserNameInFilenameFLg = settings.includeUserNameInFilename;
}

bool fileIsThere(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

void requirePath(const QString &path, const char *what)
{
    // The start-up names both files before anything can write them.
    if (path.isEmpty())
        throw std::logic_error(std::string("The ") + what + " has not been named yet.");
}

} // namespace

void mainWindow::loadUserSetting()
{
    giveSettings(*this, withLoaderDefaults(settingsOf(*this)));
    if (!fileIsThere(userSettingFile))
        return;
    giveSettings(*this, readUserSettingFile(userSettingFile));
}

void mainWindow::saveUserSetting()
{
    requirePath(userSettingFile, "user settings file");
    writeUserSettingFile(userSettingFile, settingsOf(*this));
}

void mainWindow::loadUserStatus()
{
    auto takeCounters = [this](const UserStatus &status) {
        cardsInTotal = status.cardsInTotal;
        cardsInRecent = status.cardsInRecent;
        multiMarkCount = status.multiMarkCount;
        multiMarkCards = status.multiMarkCards;
    };
    takeCounters(UserStatus{});
    if (fileIsThere(userStatusFile))
        takeCounters(readUserStatusFile(userStatusFile));
    showCardsInLabel();
}

void mainWindow::saveUserStatus()
{
    requirePath(userStatusFile, "user status file");
    writeUserStatusFile(userStatusFile, {cardsInTotal, cardsInRecent, multiMarkCount, multiMarkCards});
}
