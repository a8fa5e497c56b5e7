#pragma once
// Internal to the platform layer: finding the helper object a behaviour keeps on a widget.
#include <QObject>

namespace ui {

// The helper object of that kind kept on o as a child. (These helpers carry no Q_OBJECT,
// so qobject_cast and findChild cannot tell them apart from other children.)
template <class T>
T* helperOf(const QObject* o)
{
    if (!o)
        return nullptr;
    for (QObject* c : o->children())
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    return nullptr;
}

} // namespace ui
