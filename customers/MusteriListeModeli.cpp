/*
 * Feeds a flat list view with texts and an integer beside each one. The filling methods end in
 * doldur, which swaps both vectors within a model reset so that views drop their old rows.
 */
#include "customers/MusteriListeModeli.h"

#include "platform/Turkish.h"

void MusteriListeModeli::doldur(std::vector<QString> metin, std::vector<int> veri)
{
    beginResetModel();
    metin_ = std::move(metin);
    veri_ = std::move(veri);
    endResetModel();
}

std::vector<int> MusteriListeModeli::Sirala(const std::vector<QString>& metin) { return tr::sortOrder(metin); }

std::vector<int> MusteriListeModeli::doldurSirali(std::vector<QString> metin, const std::vector<int>& veri)
{
    // The order is taken before the texts are moved away, and is returned so that the caller can
    // reuse it.
    std::vector<int> sira = Sirala(metin);
    doldurSirayla(std::move(metin), veri, sira);
    return sira;
}

void MusteriListeModeli::doldurSirayla(std::vector<QString> metin, const std::vector<int>& veri,
                                       const std::vector<int>& sira)
{
    std::vector<QString> siraliMetin;
    std::vector<int> siraliVeri;
    siraliMetin.reserve(sira.size());
    siraliVeri.reserve(sira.size());
    // Each entry of sira is a source row: texts C, A, B with data 10, 20, 30 and order 1, 2, 0
    // become A, B, C with 20, 30, 10. An index must not repeat, since its text has been moved out.
    for (int i : sira) {
        siraliMetin.push_back(std::move(metin[size_t(i)]));
        siraliVeri.push_back(veri[size_t(i)]);
    }
    doldur(std::move(siraliMetin), std::move(siraliVeri));
}

int MusteriListeModeli::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(metin_.size());
}

QVariant MusteriListeModeli::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(metin_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return metin_[size_t(index.row())];
    // The row was checked against metin_ alone, so veri_ must be at least as long.
    if (role == Qt::UserRole)
        return veri_[size_t(index.row())];
    return {};
}
