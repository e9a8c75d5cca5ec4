#include "suggest/label_words.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "suggest/cell_kinds.h"

namespace tvdispo {

namespace {

struct field_words {
    label_field field;
    std::string_view name;
    std::vector<std::string_view> words;
};

// The words that label each field, in the languages of the trade, lower case:
// built once, on first use.
const std::vector<field_words>& vocabulary() {
    static const std::vector<field_words> words = {
        {label_field::client,
         "client",
         {"client", "client name", "klijent", "naziv klijenta", "kunde", "cliente", "customer",
          "advertiser", "oglašivač", "naručitelj", "naručilac", "klient", "auftraggeber",
          "anunciante", "werbekunde", "naručioc", "naročnik", "committente", "annonceur"}},
        {label_field::brand,
         "brand",
         {"brand", "brand name", "marka", "marke", "marca", "product", "proizvod", "produkt",
          "producto", "brend", "robna marka", "znamka", "blagovna znamka", "marque", "prodotto",
          "produit"}},
        {label_field::campaign,
         "campaign",
         {"campaign", "campaign name", "kampanja", "naziv kampanje", "kampagne", "campaña",
          "campana", "campanha", "campagne", "kampania", "kampanj", "campagna"}},
        {label_field::start_date,
         "start date",
         {"start",      "start date",    "from",     "date from", "od",           "početak",
          "pocetak",    "datum početka", "datum od", "begin",     "beginning",    "von",
          "beginn",     "startdatum",    "desde",    "inicio",    "fecha inicio", "fecha de inicio",
          "valid from", "period from",   "začetek",  "dal",       "inizio",       "début",
          "du"}},
        {label_field::end_date,
         "end date",
         {"end",       "end date",        "to",          "date to",  "do",        "kraj",
          "završetak", "datum završetka", "datum kraja", "datum do", "until",     "bis",
          "ende",      "enddatum",        "hasta",       "fin",      "fecha fin", "fecha de fin",
          "valid to",  "period to",       "konec",       "fine",     "au"}},
        {label_field::station,
         "station",
         {"station", "tv", "tv station", "channel", "kanal", "sender", "televizija", "tv kuća",
          "postaja", "canal", "cadena", "emiter", "medij", "media", "tv kanal", "program tv"}},
        {label_field::show,
         "show",
         {"show", "programme", "program", "emisija", "naziv emisije", "sendung", "programa",
          "title", "emisión", "emision", "sadržaj", "show name", "programm", "format"}},
        {label_field::time,
         "time",
         {"time", "start", "start time", "vrijeme", "vreme", "zeit", "uhrzeit", "hora", "horario",
          "termin", "slot", "time slot", "interval", "početak", "pocetak", "sat", "beginn",
          "inicio"}},
        {label_field::days,
         "days",
         {"days", "day", "dani", "dan", "tage", "wochentage", "días", "dias", "weekdays",
          "allowed days", "dani u tjednu", "dani emitiranja"}},
        {label_field::position,
         "position",
         {"position", "pozicija", "platzierung", "posición", "posicion", "placement", "pos",
          "položaj", "pozicija u bloku"}},
        {label_field::spot_label,
         "spot label",
         {"label", "oznaka", "code", "kod", "šifra", "sifra", "kennung", "etiqueta", "spot", "id"}},
        {label_field::spot_name,
         "spot name",
         {"name", "naziv", "spot name", "naziv spota", "motiv", "spot", "spots", "name des spots",
          "nombre", "title", "creative"}},
        {label_field::duration,
         "duration",
         {"duration", "seconds", "sec", "s", "length", "trajanje", "dauer", "länge", "sekunden",
          "duración", "duracion", "segundos", "sek", "trajanje (s)", "length (s)", "duration (s)",
          "sekunde", "dužina"}},
    };
    return words;
}

// The words of one field; the first entry's for a field the vocabulary lacks.
const field_words& words_of(label_field field) {
    for (const field_words& entry : vocabulary()) {
        if (entry.field == field)
            return entry;
    }
    return vocabulary().front();
}

}  // namespace

bool label_means(const value& v, label_field field) {
    if (v.kind != value_kind::text)
        return false;
    std::string key = label_key(v.text);
    const std::vector<std::string_view>& words = words_of(field).words;
    return std::find(words.begin(), words.end(), key) != words.end();
}

bool is_any_label(const value& v) {
    for (const field_words& entry : vocabulary()) {
        if (label_means(v, entry.field))
            return true;
    }
    return false;
}

std::string_view field_name(label_field field) {
    return words_of(field).name;
}

}  // namespace tvdispo
