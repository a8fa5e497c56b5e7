#pragma once
// Turkish letter case and order, for the program and for the SQL functions
// registered on every connection:
//   COLLATE TURKCE     Turkish alphabetical order (ç after c, ğ after g, ı before i, ...),
//                      letter case ignored first, then lower before upper as a tie-break
//   COLLATE TR_NOCASE  equal when equal after Turkish case folding; ordered letter by
//                      letter in the Turkish alphabet (cheap; for sorting use TURKCE)
//   trfold(x)          the folded text (upper case by Turkish rules)
//   x LIKE y [ESCAPE z] overridden: case folded by Turkish rules
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

QString upper(const QString& s);     // i -> İ, ı -> I, then the usual rules
QString lower(const QString& s);     // İ -> i, I -> ı
QString fold(const QString& s);      // the key that case-insensitive comparisons use
int compare(const QString& a, const QString& b); // Turkish collation, <0, 0, >0
bool equalNoCase(const QString& a, const QString& b);
// A byte key whose memcmp order is compare()'s order (ICU's key, comparable with any other).
QByteArray sortKey(const QString& s);

// Keys for sorting many texts at once, in compare()'s order. A text of the common
// characters (printable ASCII and the Turkish letters) gets a short key built from the
// collator's own weights; any other text is compared through the collator itself. Keys
// compare only within one SortKeys.
class SortKeys {
public:
    // The texts must outlive the keys.
    explicit SortKeys(const std::vector<QString>& texts);
    explicit SortKeys(const std::vector<std::string_view>& utf8Texts);
    size_t size() const { return entries_.size(); }
    int compare(size_t a, size_t b) const; // <0, 0, >0
    // Sorts positions of these texts (stable; descending keeps equal texts in their order too).
    void sort(std::vector<uint32_t>& positions, bool descending = false) const;

private:
    struct Entry {
        size_t offset; // into bytes_; into others_ for a text without a short key
        uint32_t length;
        bool other;
    };
    QString text(size_t i) const;
    std::string bytes_;
    std::vector<Entry> entries_;
    std::vector<QString> others_;
    const std::vector<QString>* texts16_ = nullptr;
    const std::vector<std::string_view>* texts8_ = nullptr;
};

// The positions of texts in compare()'s order; equal texts keep their order.
std::vector<int> sortOrder(const std::vector<QString>& texts);

} // namespace tr
