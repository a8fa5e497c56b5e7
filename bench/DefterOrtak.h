#pragma once
// What the benchmarks on the large book share: finding (or making) the book and running the
// benchmarks with it. Header-only, since every bench/*_bench.cpp is a program of its own.
#include "core/DefterUret.h"
#include "core/Sema.h"
#include "platform/Database.h"
#include "platform/Locale.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>
#include <functional>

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

// A copy of the book beside it, made once, for benchmarks that write what other connections
// must read: the shared book stays as every other benchmark reads it.
inline QString kopyaHazirla(const QString& ek)
{
    const QString defter = defterHazirla();
    const QString kopya = defter + u'.' + ek;
    if (!QFile::exists(kopya) && !QFile::copy(defter, kopya))
        throw db::Error(QStringLiteral("Kopya yapılamadı: ") + kopya);
    return kopya;
}

// The floor a listing is measured against: the statement stepped with the plain SQLite API
// on h and every column of every row read by its type. Parameters are bound as the program
// binds them (whole numbers, reals, dates as ISO text, texts, Null). The rows; -1 when the
// statement does not prepare.
inline long long ciplakAdim(sqlite3* h, const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray metin = sql.toUtf8();
    if (sqlite3_prepare_v2(h, metin.constData(), int(metin.size()), &s, nullptr) != SQLITE_OK)
        return -1;
    std::vector<QByteArray> tut;
    tut.reserve(size_t(params.size()));
    if (sqlite3_bind_parameter_count(s) == params.size())
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            if (v.isNull())
                sqlite3_bind_null(s, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else {
                tut.push_back(v.typeId() == QMetaType::QDate ? v.toDate().toString("yyyy-MM-dd").toUtf8()
                                                             : v.toString().toUtf8());
                sqlite3_bind_text(s, i + 1, tut.back().constData(), int(tut.back().size()), SQLITE_STATIC);
            }
        }
    long long satir = 0;
    const int kolon = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++satir;
        for (int c = 0; c < kolon; ++c)
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
            case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(s, c)); break;
            default: break;
            }
    }
    sqlite3_finalize(s);
    return satir;
}

// The same on a connection of its own (as a listing reads); milliseconds.
inline double ciplak(const QString& sql, const QVariantList& p)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = db::Baglanti().openReader();
    ciplakAdim(h, sql, p);
    sqlite3_close_v2(h);
    return double(t.nsecsElapsed()) / 1e6;
}

// The process's peak resident memory so far.
inline long tepeBellekMB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// The main of a window benchmark: an offscreen application, the Turkish number format and
// the book (or its copy of that name) open on db::Baglanti() while the benchmarks run;
// hazirla runs once it is open.
inline int pencereliCalistir(int argc, char** argv, const QString& kopyaEki = {},
                             const std::function<void()>& hazirla = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    try {
        db::Baglanti().open(kopyaEki.isEmpty() ? defterHazirla() : kopyaHazirla(kopyaEki));
        if (hazirla)
            hazirla();
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return calistir(argc, argv);
}

} // namespace bench
