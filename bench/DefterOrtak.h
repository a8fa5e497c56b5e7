#pragma once
// What the benchmarks on the large book share: finding (or making) the book and running the
// benchmarks with it. Header-only, since every bench/*_bench.cpp is a program of its own.
#include "core/DefterUret.h"
#include "core/Sema.h"
#include "platform/Database.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace bench {

// The book is kept in $TMPDIR (or /tmp) under a name that changes with the schema and the
// generator, so every benchmark uses the same file and it is made only once;
// DORUVAL_DEFTER names another file to use (made when missing), e.g. to try an index.
inline QString defterHazirla()
{
    QString tmp = qEnvironmentVariable("TMPDIR");
    if (tmp.isEmpty() || !QFileInfo(tmp).isDir())
        tmp = QStringLiteral("/tmp");
    const DefterOlcu olcu;
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(SemaSql().toUtf8());
    h.addData(QByteArray::number(olcu.musteri) + '/' + QByteArray::number(olcu.sozlesme) + '/'
              + QByteArray::number(olcu.belge) + '/' + QByteArray::number(qulonglong(olcu.tohum)) + "/defter-3");
    QString yol = tmp + QStringLiteral("/doruval_defter_") + QString::fromLatin1(h.result().toHex().left(10))
                  + QStringLiteral(".mdb");
    if (qEnvironmentVariableIsSet("DORUVAL_DEFTER"))
        yol = qEnvironmentVariable("DORUVAL_DEFTER");
    if (!QFile::exists(yol)) {
        std::fprintf(stderr, "Making the large book %s ...\n", qPrintable(yol));
        try {
            DefterUret(yol, olcu, [](const QString& ne) { std::fprintf(stderr, "  %s\n", qPrintable(ne)); });
        } catch (const db::Error&) {
            // Another run made the same book meanwhile: the same seed gives the same rows.
            if (!QFile::exists(yol))
                throw;
        }
    }
    return yol;
}

// Runs the benchmarks the command line names; the shared connection is closed afterwards.
inline int calistir(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::Baglanti().close();
    return 0;
}

// The main of a window benchmark: an offscreen application, the Turkish number format and
// the book open on db::Baglanti() while the benchmarks run.
inline int pencereliCalistir(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    try {
        db::Baglanti().open(defterHazirla());
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return calistir(argc, argv);
}

} // namespace bench
