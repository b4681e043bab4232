// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: its help and version, and the save to load at start-up.
#include "ui/application/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace vorbel {

namespace {

constexpr int UsageError = 2;

// The options are made for each parser, which keeps them.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and ends.")};

    explicit Options(QCommandLineParser& parser) {
        // Qt's options are single words after one dash, as -platform and -style.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(QStringLiteral(
            "Edits the character and inventory in an Ashvane save file.\n"
            "Qt's own options, such as -platform, -display and -style, are taken too."));
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QStringLiteral("save"),
            QStringLiteral("The save.dat to load at start-up, as the file requester loads a "
                           "path typed into it."),
            QStringLiteral("[save]"));
    }
};

void print(std::FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fflush(to);
}

StartRequest refused(const QString& why) {
    print(stderr, QStringLiteral("vorbel: %1 See vorbel --help.\n").arg(why));
    return {UsageError, std::nullopt};
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    return arguments;
}

} // namespace

std::optional<int> answerWithoutWindow(int argc, char* argv[]) {
    QCommandLineParser parser;
    const Options options(parser);
    static_cast<void>(parser.parse(argumentsOf(argc, argv)));
    if (!parser.isSet(options.help) && !parser.isSet(options.version))
        return std::nullopt;
    // For the program's name in the usage line, as it was started.
    QCoreApplication application(argc, argv);
    print(stdout, parser.isSet(options.help) ? parser.helpText()
                                             : QStringLiteral("vorbel " VORBEL_VERSION "\n"));
    return 0;
}

StartRequest readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options(parser);
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    const auto saves = parser.positionalArguments();
    if (saves.size() > 1)
        return refused(QStringLiteral("It loads one save at a time, not %1.").arg(saves.size()));
    if (saves.isEmpty())
        return {};
    return {std::nullopt, saves.constFirst()};
}

} // namespace vorbel
