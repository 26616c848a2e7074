// Pictures that change with the language.
#pragma once

#include "locale/locales.h"
#include "prelude/prelude.h"

namespace puffmere {

// A sheet's sprites are named "SHEET-NAME". Empty when there is no such sprite.
std::string GetSpriteFromSheet(std::string_view sheet, std::string_view name);
std::string flagSprite(Locales locale);

// Applies the current language when enabled, and every change of it while enabled.
class LocaleFollower : public Component {
protected:
    virtual void OnLocaleChanged(Locales locale) = 0;
    void onCreate() final;
    void onEnable() final;
};

// Gives its object's picture the sprite "loadFolderName-imageID_CODE", where the language has one.
class LocaleImage : public LocaleFollower {
protected:
    void configure(const Markup& markup) override;
    void OnLocaleChanged(Locales locale) override;

private:
    std::string imageID;
    std::string loadFolderName;
};

// Gives its object's picture the current language's flag.
class s_country_Flag : public LocaleFollower {
protected:
    void OnLocaleChanged(Locales locale) override;
};

// Draws the children listed in `ObjectToDisable` in English only.
class s_DisableForOtherLanguage : public LocaleFollower {
protected:
    void configure(const Markup& markup) override { markup.read("ObjectToDisable", ObjectToDisable); }
    void OnLocaleChanged(Locales locale) override;

private:
    std::vector<std::string> ObjectToDisable;
};

}  // namespace puffmere
