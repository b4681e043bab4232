// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: its help and version, and the save to load at start-up.
#include "ui/application/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace vorbel {

namespace {

constexpr int UsageError = 2;

// Qt's own options, which QApplication and the X platform plugin take out of the command line:
// each name, and whether the next argument is its value. The command line is read before Qt
// starts, so that it is answered or refused without a window system.
constexpr struct {
    const char* name;
    bool takesValue;
} QtOptions[]{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"reverse", false},
    {"session", true},
    {"testability", false},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"qmljsdebugger", true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
};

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
        for (const auto& [name, takesValue] : QtOptions) {
            QCommandLineOption option(QString::fromLatin1(name));
            if (takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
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

int refused(const QString& why) {
    print(stderr, QStringLiteral("vorbel: %1 See vorbel --help.\n").arg(why));
    return UsageError;
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int at = 0; at < argc; ++at)
        arguments << QString::fromLocal8Bit(argv[at]);
    return arguments;
}

} // namespace

std::optional<int> answerOrRefuse(int argc, char* argv[]) {
    QCommandLineParser parser;
    const Options options(parser);
    const auto parsed = parser.parse(argumentsOf(argc, argv));
    if (parser.isSet(options.help) || parser.isSet(options.version)) {
        // For the program's name in the usage line, as it was started.
        QCoreApplication application(argc, argv);
        print(stdout, parser.isSet(options.help) ? parser.helpText()
                                                 : QStringLiteral("vorbel " VORBEL_VERSION "\n"));
        return 0;
    }
    if (!parsed)
        return refused(parser.errorText());
    if (const auto saves = parser.positionalArguments().size(); saves > 1)
        return refused(QStringLiteral("It loads one save at a time, not %1.").arg(saves));
    return std::nullopt;
}

std::optional<QString> saveNamed(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options(parser);
    static_cast<void>(parser.parse(arguments));
    const auto saves = parser.positionalArguments();
    if (saves.isEmpty())
        return std::nullopt;
    return saves.constFirst();
}

} // namespace vorbel
