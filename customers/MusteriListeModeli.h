#pragma once
// The entries of a customer lookup list: the text and an integer as item data.
// A model instead of items one by one, so tens of thousands of customers fill at once.
// No cap on the number of entries.
#include <QAbstractListModel>
#include <QString>
#include <vector>

class MusteriListeModeli : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void doldur(std::vector<QString> metin, std::vector<int> veri);
    // The entries in the Turkish order of their texts (equal texts keep their order); the
    // result gives, for each row, the position its entry had in metin.
    std::vector<int> doldurSirali(std::vector<QString> metin, const std::vector<int>& veri);
    // The same with the order already made (sira from Sirala of the same texts), so that a
    // window can sort while it reads something else.
    static std::vector<int> Sirala(const std::vector<QString>& metin);
    void doldurSirayla(std::vector<QString> metin, const std::vector<int>& veri, const std::vector<int>& sira);

    const QString& metin(int satir) const { return metin_[size_t(satir)]; }
    int veri(int satir) const { return veri_[size_t(satir)]; }
    int satirSayisi() const { return int(metin_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<QString> metin_;
    std::vector<int> veri_;
};
