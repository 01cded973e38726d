#include "report/FichierAtomique.h"

#include <string_view>

#include "workbook/FichierVoisin.h"

namespace velmora {
namespace {

// An ostream's buffer over the file that replaces the target.
class TamponRemplacement : public std::streambuf {
public:
    explicit TamponRemplacement(RemplacementFichier& fichier) : fichier_(fichier) {
        setp(tampon_, tampon_ + sizeof tampon_);
    }

protected:
    int_type overflow(int_type c) override {
        vider();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        vider();
        return 0;
    }

private:
    void vider() {
        fichier_.Ecrire(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
        setp(tampon_, tampon_ + sizeof tampon_);
    }

    RemplacementFichier& fichier_;
    char tampon_[1 << 16];
};

}  // namespace

void EcrireFichierAtomique(const std::filesystem::path& chemin,
                           const std::function<void(std::ostream&)>& ecrire) {
    RemplacementFichier fichier(chemin);
    {
        TamponRemplacement tampon(fichier);
        std::ostream out(&tampon);
        // A failed write throws out of the buffer, through the stream, with
        // the reason; a stream gone bad otherwise still fails the whole.
        out.exceptions(std::ios::badbit);
        ecrire(out);
        out.flush();
    }
    fichier.Remplacer();
}

}  // namespace velmora
