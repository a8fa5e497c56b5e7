#pragma once
// A large, realistic book for benchmarks and load trials: a delivered database filled with
// customers, contracts, their cheques and notes, invoices and exchange rates. The same seed
// always gives the same file contents.
#include <QString>
#include <cstdint>
#include <functional>

struct DefterOlcu {
    int musteri = 50000;
    int sozlesme = 250000;
    int belge = 1500000;           // documents in all; each contract has at least one
    int faturaYuzde = 90;          // share of contracts that have their invoice
    int serbestFatura = 2000;      // invoices without a contract
    uint64_t tohum = 20050101;
};

// Makes a new database file at path and fills it. db::Error when the file exists or anything
// fails; the file appears only when it is complete. ilerleme, when given, hears what is being made.
void DefterUret(const QString& path, const DefterOlcu& olcu = {},
                const std::function<void(const QString&)>& ilerleme = {});
