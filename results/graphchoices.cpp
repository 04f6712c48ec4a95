/*
 * Builds the entry texts of the result pages' choice lists from the model settings. Each function
 * returns a new list and keeps no state, so a caller can refill a list whenever the case changes.
 */
#include "graphchoices.h"

#include "captions.h"
#include "peakauc.h"

QStringList DrugListEntries(const ModelState& state)
{
    QStringList entries;
    // Names follow the drug index, so the position of an entry is the drug number that the
    // handlers store.
    for (int drug = 0; drug < DrugCount(state); ++drug)
        entries << DrugLongName[drug];
    return entries;
}

QStringList ProfileLayerEntries(qint16 modelType)
{
    const QString matrix = QStringLiteral("Matrix");
    const QString sc = QStringLiteral("Stratum Corneum");
    const QString vs = QStringLiteral("Viable Skin");
    const QString skin = QStringLiteral("Skin");
    const QString plus = QStringLiteral(" + ");
    // Pairs of model types share one list. Joined layers come before the single layers they
    // combine.
    switch (modelType) {
    case 0:
    case 6:
        return {sc + plus + vs, sc, vs};
    case 1:
    case 7:
        return {skin};
    case 2:
    case 4:
        return {matrix + plus + sc + plus + vs, sc + plus + vs, matrix, sc, vs};
    case 3:
    case 5:
        return {matrix + plus + skin, matrix, skin};
    default:
        return {};
    }
}

QStringList PdGraphXEntries(qint16 pkPdModel)
{
    QStringList entries = {QStringLiteral("Time"), QStringLiteral("Blood Concentration")};
    // Only model 1 adds a third X entry and a second Y entry, so those indices exist only for it.
    if (pkPdModel == 1)
        entries << QStringLiteral("Effect Site Concentration");
    return entries;
}

QStringList PdGraphYEntries(qint16 pkPdModel)
{
    QStringList entries = {QStringLiteral("Pharmacologic Effect")};
    if (pkPdModel == 1)
        entries << QStringLiteral("Effect Site Concentration");
    return entries;
}
