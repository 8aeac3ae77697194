/*
 * Builds the byte strings sent to the reader and the texts shown for its replies. Every command
 * goes through command, which joins a control byte, letters and parameters and ends them with one
 * CR. Numeric parameters pass through twoDigits, so each carries exactly two digits. statusMessage
 * maps a status code to operator text, and the remaining functions return fixed captions and log
 * lines.
 */
#include "reader/readercommands.h"

#include "platform/leadingnumber.h"

namespace readercommands {

namespace {
constexpr char CAN = 0x18;
constexpr char DC3 = 0x13;
constexpr char DLE = 0x10;
constexpr char STX = 0x02;
constexpr char ENQ = 0x05;
constexpr char CR = 0x0D;

// Parts are joined as given, with no check for a CR inside one; init1Command, for example, yields
// the four bytes DC3, '1', '2', CR.
QByteArray command(std::initializer_list<QByteArray> parts)
{
    QByteArray bytes;
    for (const QByteArray &part : parts)
        bytes += part;
    bytes += CR;
    return bytes;
}
} // namespace

QByteArray cancelCommand() { return command({QByteArray(1, CAN)}); }
QByteArray init1Command() { return command({QByteArray(1, DC3), "12"}); }
QByteArray init2Command() { return command({QByteArray(1, DLE), "T"}); }
QByteArray init3Command() { return command({QByteArray(1, STX), "2"}); }

QByteArray dlCommand(const QString &thresholdText)
{
    // A threshold text whose leading number is 150 sends "50", because twoDigits keeps only the
    // last two digits.
    return command({QByteArray(1, DLE), "DL", twoDigits(platform::leadingNumber(thresholdText))});
}

QByteArray ddCommand(bool onlyOneMark, qint64 eaComDefValue)
{
    // With onlyOneMark set, eaComDefValue is not used at all.
    return command({QByteArray(1, DC3), "DD", onlyOneMark ? QByteArray("01") : twoDigits(eaComDefValue)});
}

QByteArray sendCardCommand() { return command({"?"}); }
QByteArray countCommand() { return command({QByteArray(1, ENQ), "T"}); }

QByteArray edCommand(const QByteArray &countText)
{
    // A count reply of "012" gives DLE, "ED001012", CR; the count's own bytes are not checked.
    return command({QByteArray(1, DLE), "ED001", countText});
}

QByteArray twoDigits(qint64 value)
{
    // Reduced before adding, so the whole 64-bit range is safe; C++ keeps the
    // sign of the dividend, hence the second step.
    const qint64 digits = ((value % 100) + 100) % 100;
    // rightJustified pads a single digit, so 5 becomes "05", and -3 becomes "97" through the step
    // above.
    return QByteArray::number(digits).rightJustified(2, '0');
}

QString statusMessage(const QString &code)
{
    struct Row { const char *code; const char *message; };
    static constexpr Row table[] = {
        {"", ""},
        {"0", ""},
        {"1", "Internal jam error"},
        {"2", "Cards remain inside"},
        {"3", "Card feed error"},
        {"4", "Not used"},
        {"5", "Not used"},
        {"6", "Double feeding has occurred"},
        {"@", "Timing mark error"},
        {"A", "Not used"},
        {"B", "Card empty"},
        {"C", "Not used"},
        {"D", "Cover open"},
        {"P", "Invalid command or parameter has been input"},
        {"Q", "Communication error"},
        {"p", "Hardware error . Reboot the device."},
        {"q", "Hardware error . Reboot the device."},
        {"s", "Hardware error . Reboot the device."},
        {"t", "Hardware error . Reboot the device."},
        {"u", "Hardware error . Reboot the device."},
        {"v", "Hardware error . Reboot the device."},
    };
    // A linear scan in which the first matching row wins; an empty code matches the first row and
    // yields an empty message, as "0" does.
    for (const Row &row : table) {
        if (code == QLatin1String(row.code))
            return QString::fromLatin1(row.message);
    }
    // An unknown code such as "Z" is returned unchanged, so the operator sees the raw code.
    return code;
}

QString idleCaption() { return QStringLiteral("読取実行"); }
QString runCaption() { return QStringLiteral("停\u3000止"); }
QString stopMessage() { return QStringLiteral("停止ボタンが押されました。"); }
QString serialErrorMessage() { return QStringLiteral("An error occured while reading data from the device."); }
QString portNotOpenText() { return QStringLiteral("Port not open."); }
QString noReplyInInitText() { return QStringLiteral("no reply in doInit"); }
QString noReplyAfterSendCardText() { return QStringLiteral("No reply after 'Send Card"); }
QString dataTimeoutText() { return QStringLiteral("Time out in 1st reading card"); }

QString lostCardsLine(int lostCards)
{
    // Three lost cards give "Time out in 1st reading card (3)".
    return QStringLiteral("%1 (%2)").arg(dataTimeoutText()).arg(lostCards);
}

} // namespace readercommands
