/*
 * Swaps or hides pictures to suit the language. LocaleFollower calls OnLocaleChanged both on
 * enabling and on the manager's event, and each component does its work in that one method, which
 * must therefore bear being called again with the same language.
 */
#include "locale/locale_pictures.h"

#include "engine/render/atlas.h"
#include "engine/render/image.h"
#include "locale/locale_manager.h"

namespace puffmere {

REGISTER_COMPONENT(LocaleImage);
REGISTER_COMPONENT(s_country_Flag);
REGISTER_COMPONENT(s_DisableForOtherLanguage);

std::string GetSpriteFromSheet(std::string_view sheet, std::string_view name) {
    const std::string sprite = fmt::format("{}-{}", sheet, name);
    return atlas::has(sprite) ? sprite : "";
}

std::string flagSprite(Locales locale) { return GetSpriteFromSheet("SP_CountryFlags", languageOf(locale).code); }

void LocaleFollower::onCreate() {
    listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales locale) { OnLocaleChanged(locale); });
}

// Catches up with a change of language made while the component was disabled.
void LocaleFollower::onEnable() { OnLocaleChanged(localeManager().currentLocale()); }

void LocaleImage::configure(const Markup& markup) {
    markup.read("imageID", imageID);
    markup.read("loadFolderName", loadFolderName);
}

void LocaleImage::OnLocaleChanged(Locales) {
    const std::string sprite = localeManager().GetSpriteFromID(loadFolderName, imageID);
    // Without a sprite for this language, the picture keeps the one it has.
    if (!sprite.empty()) get<Picture>().setSprite(sprite);
}

void s_country_Flag::OnLocaleChanged(Locales locale) {
    if (auto* frame = object().parent()->tryGet<Image>()) frame->tint = Rgba().withAlpha(0);
    get<Picture>().setSprite(flagSprite(locale));
}

void s_DisableForOtherLanguage::OnLocaleChanged(Locales locale) {
    for (const std::string& path : ObjectToDisable) {
        const Ref<Object> picture = object().find(path);
        // Paths that find no object, or one without a Graphic, are passed over.
        if (auto* graphic = picture ? picture->tryGet<Graphic>() : nullptr) graphic->setEnabled(locale == Locales::EN);
    }
}

}  // namespace puffmere
