#include "core/Baslangic.h"

bool AyarlarYuklendi = false;

QString TasarimBasligi() { return QStringLiteral("Doruval Bilgi İşlem Sistemi"); }

QString CerceveBasligi(const QString& firmaAdi)
{
    return firmaAdi + QStringLiteral(" - YTL ") + QStringLiteral("Doruval Bilgi İşlem Sistemi. V.")
        + QString::number(SurumAna) + QStringLiteral(".") + QString::number(SurumAra);
}

QString VeritabaniYolu(const QString& klasor)
{
    return klasor.endsWith(u'/') ? klasor + QStringLiteral("doruval.mdb") : klasor + QStringLiteral("/doruval.mdb");
}
