// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/caption_layout.h"

#include <QTest>

using vorbel::withoutAccessKeyMarks;

// Checks both halves of the result together: the text without its marks, and the positions of the
// marked letters, counted in that shown text and not in the caption.
class TestCaptionLayout : public QObject {
    Q_OBJECT

private slots:
    void accessKeyMarks_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("accessKeys");
        QTest::newRow("first letter")
            << QStringLiteral("&Quit") << QStringLiteral("Quit") << QList<int>{0};
        // "Desert Eagle .44 to " is 20 characters long, so the A after the mark has index 20.
        QTest::newRow("inside") << QStringLiteral("Desert Eagle .44 to &Alien Blaster")
                                << QStringLiteral("Desert Eagle .44 to Alien Blaster")
                                << QList<int>{20};
        QTest::newRow("none") << QStringLiteral("Modify Attributes")
                              << QStringLiteral("Modify Attributes") << QList<int>{};
        // The pair becomes one literal ampersand and marks nothing. S is at index 8 in the caption
        // but at 6 once two characters are gone.
        QTest::newRow("two ampersands")
            << QStringLiteral("Rad && &Stim") << QStringLiteral("Rad & Stim") << QList<int>{6};
        // No letter follows the mark, so it is dropped and no position is reported.
        QTest::newRow("last character")
            << QStringLiteral("Open&") << QStringLiteral("Open") << QList<int>{};
    }

    void accessKeyMarks() {
        QFETCH(QString, caption);
        QFETCH(QString, shown);
        QFETCH(QList<int>, accessKeys);
        const auto result = withoutAccessKeyMarks(caption);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.accessKeys, accessKeys);
    }
};

QTEST_MAIN(TestCaptionLayout)
#include "test_caption_layout.moc"
