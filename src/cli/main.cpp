#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/GardeFichiersProjetes.h"
#include "cli/VelmoraCompare.h"
#include "workbook/FichierVoisin.h"

namespace {

// Standard output, which keeps the reason of its first failed write: once a
// write fails the stream fails too and prints nothing more.
class SortieStandard : public std::streambuf {
public:
    SortieStandard() { setp(tampon_, tampon_ + sizeof tampon_); }
    int erreur() const { return erreur_; }

protected:
    int_type overflow(int_type c) override {
        if (!vider()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return vider() ? 0 : -1; }

private:
    bool vider() {
        const char* p = pbase();
        auto reste = static_cast<std::size_t>(pptr() - pbase());
        while (reste > 0 && erreur_ == 0) {
            const ssize_t n = ::write(STDOUT_FILENO, p, reste);
            if (n >= 0) {
                p += n;
                reste -= static_cast<std::size_t>(n);
            } else if (errno != EINTR) {
                erreur_ = errno;
            }
        }
        setp(tampon_, tampon_ + sizeof tampon_);
        return erreur_ == 0;
    }

    char tampon_[1 << 16];
    int erreur_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that stops reading standard output (head, a pager) gives
    // EPIPE rather than ending the run; a file grown past `ulimit -f` gives
    // EFBIG, a write error like any other, rather than ending it half done.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // An interrupted run leaves no temporary file beside its outputs.
    velmora::InstallerNettoyageSignaux();
    velmora::InstallerGardeFichiersProjetes("velmora-compare: ");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    SortieStandard tampon;
    std::ostream out(&tampon);
    const int code = velmora::ExecuterLigneCommande(arguments, out, std::cerr);
    out.flush();
    // The outputs are in place before the view is printed: a reader gone
    // early only ends the view, and the status is the comparison's.
    if (tampon.erreur() != 0 && tampon.erreur() != EPIPE) {
        std::cerr << "velmora-compare: standard output: cannot write: "
                  << std::strerror(tampon.erreur()) << '\n';
        return 2;
    }
    return code;
}
