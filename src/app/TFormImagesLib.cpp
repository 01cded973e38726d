/*
 * Holds every worded button picture, in French and English and in normal and clicked forms, as
 * child ControleImage widgets of one library widget. Each is named after the embedded image it was
 * decoded from, and other windows copy the pictures by name. ChargerImageSkin finds an embedded
 * JPEG by exact name and decodes it; CreerBoutonSkin uses it to picture a new button directly.
 * Image, CopierImage and CopierBouton look the pictures up again by object name, applying the same
 * one-name respelling as the constructor.
 */
#include "app/TFormImagesLib.h"

#include <stdexcept>

#include "app/ControleImage.h"
#include "app/ImagesSkin.h"
#include "app/Jpeg.h"

namespace velmora {

namespace {

struct BoutonBibliotheque {
    const char* nom;
    int largeur;
    int hauteur;
};

// The buttons whose pictures carry words, with their sizes in pixels.
constexpr BoutonBibliotheque kBoutons[] = {
    {"Annuler", 107, 25},     {"Valider", 107, 25},       {"Apropos", 93, 35},
    {"Maj", 93, 35},          {"TableauExcel1", 150, 21}, {"TableauExcel2", 150, 21},
    {"Options", 107, 25},     {"ComparerExcel", 107, 25}, {"Fermer", 107, 25},
    {"Enregistrer", 107, 25}, {"Supprimer", 107, 25},     {"EnregistrerSous", 107, 25},
    {"Non", 107, 25},         {"Oui", 107, 25},           {"FermerFonce", 107, 25},
    {"PlusOptions", 107, 25},
};

}  // namespace

// Linear search over the embedded images, comparing the name's UTF-8 bytes. An unknown name throws
// runtime_error rather than returning an empty image.
QImage ChargerImageSkin(const QString& nom) {
    const QByteArray cle = nom.toUtf8();
    for (const ImageEmbarquee& image : ImagesEmbarquees()) {
        if (cle == image.nom) {
            return DecoderJpeg(image.octets, image.taille, image.nom);
        }
    }
    throw std::runtime_error("Image du thème introuvable : " + cle.toStdString());
}

// If either image name is unknown, ChargerImageSkin throws, but only after the button has already
// been created on parent.
BoutonImage CreerBoutonSkin(QWidget* parent, const QString& nom, const QRect& place,
                            const QString& image, const QString& imageClic) {
    const BoutonImage bouton = CreerBoutonImage(parent, nom, place);
    bouton.image->DefinirImage(QPixmap::fromImage(ChargerImageSkin(image)));
    bouton.clic->DefinirImage(QPixmap::fromImage(ChargerImageSkin(imageClic)));
    return bouton;
}

TFormImagesLib::TFormImagesLib(QWidget* parent) : QWidget(parent) {
    setObjectName("FormImagesLib");
    // No suffix gives the names CopierBouton uses when anglais is false, for example ImageOptions.
    // "Anglais" gives ImageOptionsAnglais.
    const char* suffixes[] = {"", "Anglais"};
    int y = 0;
    for (const char* suffixe : suffixes) {
        int x = 0;
        for (const auto& bouton : kBoutons) {
            // Within a row, each button's normal picture comes before its clicked one, and each
            // advances x by the button's width. Example: Annuler sits at x 0 and 107, then Valider
            // at 214 and 321.
            for (const char* prefixe : {"Image", "ImageClic"}) {
                const QString source = QString(prefixe) + bouton.nom + suffixe;
                QString nom = source;
                // The library's own spelling of this one name.
                if (nom == "ImageClicFermerFonce") {
                    nom = "ImageclicFermerFonce";
                }
                auto* controle =
                    new ControleImage(this, nom, QRect(x, y, bouton.largeur, bouton.hauteur));
                // Decoded from source, the unchanged name, while the control carries nom, so the
                // embedded image is still looked up as ImageClicFermerFonce.
                controle->DefinirImage(QPixmap::fromImage(ChargerImageSkin(source)));
                x += bouton.largeur;
            }
        }
        // Rows are 40 pixels apart, more than the tallest button (35), so the French and English
        // rows do not overlap.
        y += 40;
    }
}

QPixmap TFormImagesLib::Image(const QString& nom) const {
    // Only direct children are searched, which here are the controls the constructor made. An
    // unknown name is a logic_error, not an empty picture.
    const auto* controle = findChild<ControleImage*>(nom, Qt::FindDirectChildrenOnly);
    if (controle == nullptr) {
        throw std::logic_error("Image absente de la bibliothèque : " + nom.toStdString());
    }
    return controle->pixmap();
}

void TFormImagesLib::CopierImage(const QString& nom, ControleImage* cible) const {
    cible->DefinirImage(Image(nom));
}

void TFormImagesLib::CopierBouton(const QString& bouton, bool anglais, ControleImage* image,
                                  ControleImage* clic) const {
    const QString suffixe = anglais ? "Anglais" : "";
    CopierImage("Image" + bouton + suffixe, image);
    QString nomClic = "ImageClic" + bouton + suffixe;
    // Same respelling as in the constructor; without it, the French clicked picture of FermerFonce
    // would not be found and Image would throw. The English name ImageClicFermerFonceAnglais is
    // not respelt, in either place.
    if (nomClic == "ImageClicFermerFonce") {
        nomClic = "ImageclicFermerFonce";
    }
    CopierImage(nomClic, clic);
}

}  // namespace velmora
