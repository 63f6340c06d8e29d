/*
 * Builds the gallery scene at the page the environment asks for, else the first.
 */
#include "gallery/Gallery.h"

#include <cstdlib>

#include "gallery/GalleryScene.h"

zw::Scene* createGalleryScene() {
    int page = 0;
    if (const char* env = std::getenv("ZWOOP_GALLERY_PAGE")) page = std::atoi(env) - 1;
    return gallery::GalleryScene::create(page);
}
