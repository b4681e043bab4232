// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the Windows program sees Wine where Wine runs it, and only there.
#include "ui/application/font_engine.h"

#include <QTest>

#include <windows.h>

class TestRunsUnderWine : public QObject {
    Q_OBJECT

private slots:
    void seesWineWhereWineRuns();
};

// Every Wine prefix has Wine's own registry key, which Windows has not.
void TestRunsUnderWine::seesWineWhereWineRuns() {
    HKEY key = nullptr;
    const bool wineKey =
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (wineKey)
        RegCloseKey(key);
    QCOMPARE(vorbel::runsUnderWine(), wineKey);
}

QTEST_GUILESS_MAIN(TestRunsUnderWine)
#include "test_runs_under_wine.moc"
