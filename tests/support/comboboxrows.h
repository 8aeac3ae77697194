#pragma once

#include <QComboBox>
#include <QStringList>

// The texts of a pop-up's rows, in order.
inline QStringList comboBoxRows(const QComboBox *popup)
{
    QStringList rows;
    for (int i = 0; i < popup->count(); ++i)
        rows << popup->itemText(i);
    return rows;
}
