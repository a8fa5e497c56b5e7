#pragma once
// The one database connection and client-side recordsets over SQLite.
// Values are QVariant: a null QVariant is Null, kept apart from the empty text;
// integers are qlonglong, reals double, texts QString.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Every failure of the layer; description() is what a window shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description, int code = 0);
    const QString& description() const { return description_; }
    int code() const { return code_; }
private:
    QString description_;
    int code_;
};

class Connection;

// Every row in memory; BOF and EOF are both true when empty.
//
// A listing over many rows is filled in the background: its statement runs on a read-only
// connection of its own off the window thread (one thread steps it, another packs the rows),
// and the rows join the recordset on the window thread as they come (the first ones at
// once), so the window never waits for the whole statement. Until filled() the recordset
// holds the rows come so far; what needs every row waits for them (waitFilled), a requery
// starts the fill afresh, and stopFill or the end of the recordset stops it at once.
// Writes stay on the connection that made the recordset.
class Recordset {
public:
    enum class Fill { AtOnce, Background };
    Recordset(Connection* conn, QString sql, QVariantList params, Fill fill = Fill::AtOnce);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    int fieldCount() const;
    QString fieldName(int col) const;
    int fieldIndex(const QString& name) const;  // without regard to case; -1 when absent
    long recordCount() const;

    bool bof() const;
    bool eof() const;
    void moveFirst();      // nothing on an empty recordset
    void moveLast();
    void moveNext();       // from the last row to EOF; Error when already at EOF (as ADO)
    void movePrevious();   // from the first row to BOF; Error when already at BOF
    long absolutePosition() const;              // 1-based; 0 at BOF or EOF
    void setAbsolutePosition(long pos);         // 1..recordCount
    long currentRow() const;                    // 0-based row; -1 at BOF, recordCount() at EOF

    QVariant value(const QString& field) const; // Error at BOF/EOF or for an unknown field
    QVariant value(int col) const;
    QVariant valueAt(long row, int col) const;  // no cursor move; for grids and reports
    bool isNull(const QString& field) const;

    // From the current row forward (the current row included); true and positioned on
    // the match, else false and at EOF. A value of another kind simply matches nothing;
    // numbers match by value (2 == 2.0), texts without regard to Turkish case, Null finds Null.
    bool find(const QString& field, const QVariant& value);
    void sort(const QString& field, bool ascending = true); // texts in Turkish order; lands on the first row
    void requery();                                          // same statement and parameters; first row

    const QString& sql() const { return sql_; }
    const QVariantList& params() const { return params_; }

    // Typed reads of a cell, without a value object: a number as QVariant::toDouble and
    // toLongLong read it (a text as its number, Null and blobs 0).
    bool isNullAt(long row, int col) const;
    double numberAt(long row, int col) const;
    qint64 integerAt(long row, int col) const;
    // A text cell's UTF-8 bytes, kept as long as the recordset; empty for any other cell.
    std::string_view textBytesAt(long row, int col) const;

    // The background fill. filled() is true for a recordset read at once, once every row
    // has come, and after a failed or stopped fill; fillError() is then the failure's text
    // (empty when none).
    bool filled() const;
    // Every row in; Error when the fill failed. On the window thread the program keeps
    // painting meanwhile, under a progress window, and the rows come in as they arrive.
    void waitFilled();
    void stopFill();             // the rows come so far stay
    const QString& fillError() const { return fillError_; }

    // Grids and reports follow the recordset through these.
    using Listener = std::function<void()>;
    using GrowListener = std::function<void(long first, long last)>;
    int onReset(Listener f);   // rows replaced (requery, sort); a move notice follows
    int onMove(Listener f);    // current row changed
    int onGrow(GrowListener f); // rows first..last came at the end
    int onFilled(Listener f);  // the fill ended (every row in, failed or stopped)
    void removeListener(int id);

private:
    friend class RecordsetBuilder;
    struct Worker;
    Recordset() = default;
    void load();
    void startFill();
    void absorb();
    void notifyReset();
    void notifyMove();
    void notifyFilled();
    long takeRows(std::vector<const unsigned char*>& rows, std::vector<std::shared_ptr<const char[]>>& blocks,
                  std::vector<std::pair<const char*, uint32_t>>& refs);

    // A cell as SQLite gave it; texts (UTF-8) and blobs point into byte blocks that never
    // move or change. A value is made only when asked for, so a large result loads without
    // an object per cell.
    struct Cell {
        union {
            qint64 i;
            double d;
            const char* bytes;
        };
        uint32_t length;
        uint8_t type; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    };
    QVariant cellValue(const Cell& c) const;
    // Each row is one packed record in the byte blocks (per cell a tag, then its value and
    // bytes), found through rows_: a few bytes a cell instead of a cell struct, and a
    // sort moves only the row pointers.
    Cell cell(long row, int col) const;

    Connection* conn_;
    QString sql_;
    QVariantList params_;
    QStringList fields_;
    // In pieces: a listing of millions of rows grows it without copying it whole.
    std::deque<const unsigned char*> rows_;
    std::vector<std::shared_ptr<const char[]>> bytes_;
    std::vector<std::pair<const char*, uint32_t>> refs_; // texts kept once, for the cells that repeat them
    long count_ = 0;
    long pos_ = -1;
    Fill fill_ = Fill::AtOnce;
    std::shared_ptr<Worker> worker_;
    QString fillError_;
    int fillCode_ = 0;
    int nextListener_ = 1;
    std::vector<std::pair<int, Listener>> resetListeners_, moveListeners_, filledListeners_;
    std::vector<std::pair<int, GrowListener>> growListeners_;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

// Rows the program computes itself, packed as a statement's rows are and then held as any
// other result set (requery has no statement to run). Cells go row after row, each row
// fieldCount cells long.
class RecordsetBuilder {
public:
    explicit RecordsetBuilder(QStringList fields);
    ~RecordsetBuilder();
    void addNull();
    void addInteger(qint64 v);
    void addReal(double v);
    void addText(const QString& v);
    RecordsetPtr finish();  // the rows so far; a row left short is dropped
private:
    struct Rows;
    std::unique_ptr<Rows> rows_;
};

// Work on a reader connection of its own (Connection::openReader) off the window thread:
// done runs on the window thread once the work has ended, with the failure's text (empty
// when none); never after stop() or the end of this object, which interrupt the work at
// once and wait for it. A db::Error thrown by the work is its failure.
class BackgroundRead {
public:
    BackgroundRead() = default;
    ~BackgroundRead() { stop(); }
    BackgroundRead(const BackgroundRead&) = delete;
    BackgroundRead& operator=(const BackgroundRead&) = delete;
    void start(const Connection& c, std::function<void(sqlite3*)> work, std::function<void(const QString& error)> done);
    void stop();
    bool running() const { return state_ != nullptr; }
private:
    struct State;
    std::shared_ptr<State> state_;
};

// Follows a recordset's fill for a window: each(first, last) over the rows come so far and
// over every later batch, then done() once the fill has ended (at once for a recordset
// already filled). Nothing is heard after clear() or the end of the watch.
class FillWatch {
public:
    FillWatch() = default;
    ~FillWatch() { clear(); }
    FillWatch(const FillWatch&) = delete;
    FillWatch& operator=(const FillWatch&) = delete;
    void follow(const RecordsetPtr& rs, Recordset::GrowListener each, Recordset::Listener done);
    void clear();
private:
    std::weak_ptr<Recordset> rs_;
    int growId_ = 0, filledId_ = 0;
};

// How long making a background recordset waits for its first rows (or its end) before it
// returns without them; by default a few hundredths of a second, less than a glance.
// Negative: until every row is in (tests of windows read small listings whole so).
void setFirstRowsWait(int milliseconds);

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file read-write; never creates one. Error when missing, unreadable,
    // write-protected or not an SQLite database; a connection already open is closed first.
    void open(const QString& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    RecordsetPtr query(const QString& sql, const QVariantList& params = {});
    // The same rows, filled in the background (see Recordset).
    RecordsetPtr queryInBackground(const QString& sql, const QVariantList& params = {});
    // A read-only connection of its own on the same file, with the Turkish rules; for work
    // off the window thread. The caller closes it (sqlite3_close_v2).
    sqlite3* openReader() const;
    long long exec(const QString& sql, const QVariantList& params = {}); // rows changed
    void execScript(const QString& sql);                                 // several statements, no parameters
    long long lastInsertId() const;

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    sqlite3* handle() const { return db_; }

    // Every row as values at once (a recordset keeps its rows in a compact form of its own).
    void fetch(const QString& sql, const QVariantList& params, QStringList& fields,
               std::vector<QVariantList>& rows);
    // The same, every cell in one array, row after row.
    void fetchCells(const QString& sql, const QVariantList& params, QStringList& fields,
                    std::vector<QVariant>& cells);

private:
    friend class Recordset;
    // Statements are prepared once and kept for the next run of the same text: preparing
    // one over a large saved query costs more than running it for one row.
    struct Lent;
    struct Kept {
        QString sql;
        sqlite3_stmt* stmt;
    };
    sqlite3_stmt* takeStatement(const QString& sql);
    void keepStatement(const QString& sql, sqlite3_stmt* stmt);
    void dropStatements();

    sqlite3* db_ = nullptr;
    QString path_;
    std::vector<Kept> kept_; // the most recently used last
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    void commit();
private:
    Connection& c_;
    bool done_ = false;
};

// The program's one connection.
Connection& Baglanti();

// What the engine's result code means, in Turkish, followed by the engine's own text in
// brackets ("Veri tabanı kilitli ... (database is locked)"); every engine failure is described so.
QString engineDescription(int extendedCode, const QString& engineText);

// Registers the Turkish collations, comparison and LIKE on a raw handle
// (the connection does this on open; tools that make files use it too).
void registerTurkish(sqlite3* handle);

// A typed text as a LIKE pattern that matches its letters literally:
// % _ and the escape character itself are escaped with '\'. Use with ESCAPE '\'.
QString likeLiteral(const QString& typed);

} // namespace db
