/*
 * Turns the program's arguments into one SimConfig or one error message. The options are declared
 * first, then each value is checked and copied, and the first bad one ends the parse through the
 * bad helper. Plain numeric options go through count, which leaves the default of SimConfig in
 * place when an option is absent. The model is read early because later checks compare options
 * with it.
 */
#include "sim/SimCommandLine.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace kasomir {

namespace {

// A count, a byte or a mask: decimal, or hexadecimal with 0x.
std::optional<qulonglong> number(const QString& text)
{
    bool ok = false;
    // "0x1F" loses its prefix and is read as 1F, giving 31. The base is always passed, so "010" is
    // 10 and not octal. Text that is not wholly a number, such as "12x" or an empty field, leaves
    // ok false and gives no value instead of 0.
    const qulonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16)
                                                                                        : text.toULongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

// error must point to a string, since each failure writes through it; usage may be null.
std::optional<SimConfig> parseSimCommandLine(const QStringList& arguments, QString* error, QString* usage)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Simulated fiscal device for Kasomir"));
    p.addHelpOption();
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Device model code 1-5."), QStringLiteral("N"));
    const QCommandLineOption pty(QStringLiteral("pty"), QStringLiteral("Serve a pseudo-terminal linked at PATH."), QStringLiteral("PATH"));
    const QCommandLineOption tcp(QStringLiteral("tcp"), QStringLiteral("Serve 127.0.0.1:PORT (model 4; 0 = a free port)."), QStringLiteral("PORT"));
    const QCommandLineOption trace(QStringLiteral("trace"), QStringLiteral("Write a trace of every frame to FILE."), QStringLiteral("FILE"));
    const QCommandLineOption factory(QStringLiteral("factory"), QStringLiteral("Factory number, up to 6 digits."), QStringLiteral("NNNNNN"));
    const QCommandLineOption notFiscalised(QStringLiteral("not-fiscalised"), QStringLiteral("The device is not fiscalised."));
    const QCommandLineOption textFirmware(QStringLiteral("text-firmware"), QStringLiteral("Models 2/3: the older firmware (programmed in the text protocol)."));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Answer delay in ms (default 20)."), QStringLiteral("MS"));
    const QCommandLineOption silent(QStringLiteral("silent"), QStringLiteral("Do not hear the next N requests."), QStringLiteral("N"));
    const QCommandLineOption lose(QStringLiteral("lose"), QStringLiteral("Execute the next N requests but lose their answers."), QStringLiteral("N"));
    const QCommandLineOption refuse(QStringLiteral("refuse"), QStringLiteral("Refuse the next N requests with a cause byte and a model-4 error mask."), QStringLiteral("N[:CAUSE[:MASK]]"));
    const QCommandLineOption paperOut(QStringLiteral("paper-out"), QStringLiteral("Start without paper (SIGUSR1 toggles the paper)."));
    const QCommandLineOption pieces(QStringLiteral("pieces"), QStringLiteral("Send every answer in pieces of SIZE bytes."), QStringLiteral("SIZE"));
    const QCommandLineOption pieceGap(QStringLiteral("piece-gap"), QStringLiteral("Time between pieces in ms (default 5)."), QStringLiteral("MS"));
    const QCommandLineOption stray(QStringLiteral("stray"), QStringLiteral("Send these bytes before the next N answers (all when N is left out)."), QStringLiteral("HEX[:N]"));
    const QCommandLineOption disconnect(QStringLiteral("disconnect-after"), QStringLiteral("TCP: drop the client at the Nth request."), QStringLiteral("N"));
    const QCommandLineOption keepsArticle(QStringLiteral("refuse-keeps-article"), QStringLiteral("Model 4: a refused sale line still creates or reprices its article (class 0x22 answer)."));
    const QCommandLineOption busy(QStringLiteral("busy"), QStringLiteral("Model 4: the next N status requests (default 1) find the printer busy in STATE 10-13 or 20-22."), QStringLiteral("STATE[:N]"));
    const QCommandLineOption freeTextOpen(QStringLiteral("free-text-open"), QStringLiteral("Model 4: start with a free-text document that must be ended (state 31)."));
    const QCommandLineOption signOnOnly(QStringLiteral("sign-on-only"), QStringLiteral("Model 4: the sign-on only signs the operator on; the first sale line opens the receipt."));
    const QCommandLineOption terminal(QStringLiteral("terminal"), QStringLiteral("Serve the card terminal on a pseudo-terminal linked at PATH."), QStringLiteral("PATH"));
    const QCommandLineOption scanner(QStringLiteral("scanner"), QStringLiteral("Serve the barcode scanner on a pseudo-terminal linked at PATH."), QStringLiteral("PATH"));
    const QCommandLineOption cardResult(QStringLiteral("card-result"), QStringLiteral("The terminal's result code (default 000, approved)."), QStringLiteral("CODE"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("Take the commands \"card [CODE]\" and \"scan CODE\" from a named pipe at PATH."), QStringLiteral("PATH"));
    p.addOptions({model, pty, tcp, trace, factory, notFiscalised, textFirmware, delay, silent, lose, refuse, paperOut,
                  pieces, pieceGap, stray, disconnect, keepsArticle, busy, freeTextOpen, signOnOnly, terminal, scanner,
                  cardResult, control});
    // Filled before parsing, so the caller has the usage text even when the arguments turn out to
    // be bad.
    if (usage)
        *usage = p.helpText();
    // parse() only reports a failure, where process() would print the message and end the program
    // itself.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return std::nullopt;
    }
    // Lets a check set the message and leave the function in a single return statement.
    auto bad = [&](const QString& text) {
        *error = text;
        return std::nullopt;
    };

    SimConfig c;
    // Returns true for an absent option and leaves the target alone, so false means only that a
    // value was given and is unusable. The limit of 1000000 also keeps the cast to int from
    // overflowing.
    const auto count = [&](const QCommandLineOption& o, int& into) {
        if (!p.isSet(o))
            return true;
        const auto v = number(p.value(o));
        if (!v || *v > 1000000)
            return false;
        into = int(*v);
        return true;
    };
    // Without --model the value stays 0 and fails the lower bound, which makes the option
    // mandatory.
    if (!count(model, c.model) || c.model < 1 || c.model > 5)
        return bad(QStringLiteral("--model must be 1 to 5"));
    // The two are equal both when neither is given and when both are, so this one test refuses
    // either case.
    if (p.isSet(pty) == p.isSet(tcp))
        return bad(QStringLiteral("give one of --pty PATH and --tcp PORT"));
    c.ptyPath = p.value(pty);
    if (p.isSet(tcp)) {
        if (c.model != 4)
            return bad(QStringLiteral("--tcp serves model 4 only"));
        // Port 0 is accepted here; tcpPort keeps its default of -1 when --tcp is not given, so the
        // two cases can be told apart.
        if (!count(tcp, c.tcpPort) || c.tcpPort > 65535)
            return bad(QStringLiteral("--tcp needs a port 0-65535"));
    }
    c.tracePath = p.value(trace);
    if (p.isSet(factory)) {
        // Checked as text and stored as text, so that leading zeros survive: "000123" stays six
        // digits long.
        if (!QRegularExpression(QStringLiteral("^\\d{1,6}$")).match(p.value(factory)).hasMatch())
            return bad(QStringLiteral("--factory takes up to 6 digits"));
        c.options.factoryNumber = p.value(factory);
    }
    c.options.fiscalised = !p.isSet(notFiscalised);
    c.textFirmware = p.isSet(textFirmware);
    c.paperOut = p.isSet(paperOut);
    if (!count(delay, c.options.answerDelayMs))
        return bad(QStringLiteral("--delay needs a number of ms"));
    if (!count(silent, c.faults.silentRequests) || !count(lose, c.faults.lostAnswers)
        || !count(pieces, c.faults.pieceSize) || !count(pieceGap, c.faults.pieceGapMs)
        || !count(disconnect, c.faults.disconnectAfter))
        return bad(QStringLiteral("a fault option needs a number"));
    if (p.isSet(refuse)) {
        const QStringList parts = p.value(refuse).split(QLatin1Char(':'));
        // Missing fields count as 0: "3" refuses three requests with cause 0 and mask 0, and
        // "3:0x11:0x2000" gives cause 17 and mask 8192, the bit of kAmountTooLarge. A field that
        // is present but empty, as in "3::8", is an error because the default applies only to a
        // missing one.
        std::optional<qulonglong> n = number(parts.value(0)), cause = number(parts.value(1, QStringLiteral("0"))),
                                  mask = number(parts.value(2, QStringLiteral("0")));
        // The cause must fit one byte and the mask 32 bits, since the casts below would silently
        // drop higher bits.
        if (parts.size() > 3 || !n || !cause || *cause > 0xFF || !mask || *mask > 0xFFFFFFFFull)
            return bad(QStringLiteral("--refuse takes N[:CAUSE[:MASK]]"));
        c.faults.refusal = {int(*n), std::uint8_t(*cause), std::uint32_t(*mask)};
    }
    // Has to follow the block above, which replaces the whole refusal and would reset this flag.
    // It is set even when --refuse is not given.
    c.faults.refusal.keepsArticle = p.isSet(keepsArticle);
    if (p.isSet(busy)) {
        const QStringList parts = p.value(busy).split(QLatin1Char(':'));
        const std::optional<qulonglong> state = number(parts.value(0));
        const std::optional<qulonglong> n = number(parts.value(1, QStringLiteral("1")));
        // "20:3" makes the next three status requests find state 20, and "20" alone only the next
        // one; 14 lies between the two ranges and is refused.
        const bool busyState = state && ((*state >= 10 && *state <= 13) || (*state >= 20 && *state <= 22));
        if (parts.size() > 2 || !busyState || !n || *n > 1000000)
            return bad(QStringLiteral("--busy takes STATE[:N] with STATE 10-13 or 20-22"));
        c.busyState = int(*state);
        c.busyAnswers = int(*n);
    }
    c.freeTextOpen = p.isSet(freeTextOpen);
    c.options.signOnOpensReceipt = !p.isSet(signOnOnly);
    // Works on the values already stored in c, so it must stay below the lines that set them. A
    // new option for model 4 only needs its own term here.
    if ((c.busyAnswers > 0 || c.freeTextOpen || c.faults.refusal.keepsArticle || !c.options.signOnOpensReceipt)
        && c.model != 4)
        return bad(QStringLiteral("--busy, --free-text-open, --sign-on-only and --refuse-keeps-article are for model 4"));
    c.terminalPath = p.value(terminal);
    c.scannerPath = p.value(scanner);
    c.controlPath = p.value(control);
    if (p.isSet(cardResult)) {
        // Exactly three digits, kept as bytes and not as a number, because 000 and 0 would
        // otherwise be the same.
        if (!QRegularExpression(QStringLiteral("^\\d{3}$")).match(p.value(cardResult)).hasMatch())
            return bad(QStringLiteral("--card-result takes 3 digits"));
        c.cardResult = p.value(cardResult).toLatin1();
    }
    if (p.isSet(stray)) {
        const QStringList parts = p.value(stray).split(QLatin1Char(':'));
        // fromHex skips characters that are not hexadecimal digits, so "0A 0B" gives two bytes,
        // while text without such digits gives none and is refused below.
        const QByteArray bytes = QByteArray::fromHex(parts.value(0).toLatin1());
        // The 0 for a missing N only lets the check below pass; it is not the count that is
        // stored.
        const std::optional<qulonglong> n = parts.size() > 1 ? number(parts.value(1)) : std::optional<qulonglong>(0);
        if (parts.size() > 2 || bytes.isEmpty() || !n)
            return bad(QStringLiteral("--stray takes HEX[:N]"));
        c.faults.strayBytes = bytes;
        // -1 means no limit: send() counts down only positive values, so the bytes go before every
        // answer. "0A:2" stops after two answers, and "0A:0" sends none.
        c.faults.strayAnswers = parts.size() > 1 ? int(*n) : -1;
    }
    return c;
}

} // namespace kasomir
