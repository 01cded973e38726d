#pragma once

#include <QKeyEvent>
#include <QSet>

namespace velmora {

// The keys a window saw go down since it was shown. A window that acts when
// a key is released acts only on a key whose press it saw itself: a message
// opened by a key press (Enter on a bad value) must not be closed by that
// key's release, which comes after the box is up. The final table's Escape
// works the same way, on its release in the grid.
class AppuisTouches {
public:
    // At each showing: keys held down before do not count.
    void Oublier() { enfoncees_.clear(); }
    void Appui(const QKeyEvent* event) { enfoncees_.insert(event->key()); }
    bool Vide() const { return enfoncees_.isEmpty(); }
    // True when this release ends a press seen here; the key is then
    // forgotten. The releases of a held key's auto-repeat never count.
    bool Relache(const QKeyEvent* event) {
        if (event->isAutoRepeat()) {
            return false;
        }
        return enfoncees_.remove(event->key());
    }

    // For a window with one button, which Escape and Enter both stand for:
    // true when this release of one of them ends a press seen here.
    bool RelacheBoutonUnique(const QKeyEvent* event) {
        const int touche = event->key();
        return (touche == Qt::Key_Escape || touche == Qt::Key_Return || touche == Qt::Key_Enter) &&
               Relache(event);
    }

private:
    QSet<int> enfoncees_;
};

}  // namespace velmora
