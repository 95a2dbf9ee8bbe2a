"""The look of the scene: pictures, places, sizes and colours of the objects
that make_scene.py lists, and a few decorations of their own. Applied by name
after the objects are made, so the list of objects stays in one place.
Positions are design pixels of the 1080 x 1920 canvas (origin at the centre,
y up); images are sized in canvas pixels by their picture."""

# The Turkish form of every fixed English caption of the scene and its look.
TURKCE = {
    "EXTRA WORDS": "EKSTRA KELİMELER",
    "FILLS BY ITSELF ONLINE": "İNTERNETTE KENDİ DOLAR",
    "PLAY": "OYNA",
    "SAVE MY GAME": "OYUNUMU KAYDET",
    "OPEN MY GAME": "OYUNUMU AÇ",
    "MY GAME": "OYUNUM",
    "SAVE": "KAYDET",
    "OPEN": "AÇ",
    "NEW PASSWORD": "YENİ ŞİFRE",
    "OK": "TAMAM",
    "YES": "EVET",
    "NO": "HAYIR",
    "CORRECTION": "DÜZELTME",
    "RATE US": "BİZİ DEĞERLENDİRİN",
    "Do you enjoy the game?\nGive it five stars!": "Oyunu sevdiniz mi?\nBeş yıldız verin!",
    "RATE NOW": "PUAN VER",
    "LATER": "SONRA",
    "NO, THANKS": "HAYIR, SAĞ OL",
    "SCORES": "SKORLAR",
    "Slide your finger over the letters\nto spell the words of the topic": "Konunun kelimelerini yazmak için\nparmağını harflerin üzerinde kaydır",
    "YOUR E-MAIL": "E-POSTANIZ",
    "YOUR PASSWORD": "ŞİFRENİZ",
    "Keep this password: with it you open\nyour game on any other device.": "Bu şifreyi saklayın: onunla oyununuzu\nbaşka her cihazda açarsınız.",
    "DROPS": "DAMLA",
    "SOUND": "SES",
    "GOT IT": "ANLADIM",
    "MENU": "MENÜ",
    "FOUND": "BULUNAN",
    "LEFT": "KALAN",
    "BIRDS": "KUŞLAR",
    "NIGHT": "GECE",
    "QUIT": "ÇIKIŞ",
    "RESTART": "BAŞTAN",
    "FASTER": "HIZLI",
    "REMINDER": "HATIRLAT",
    "NEWS": "HABERLER",
    "RATE": "PUAN VER",
    "SHARE": "PAYLAŞ",
    "Share the game\nwith your friends?": "Oyunu arkadaşlarınızla\npaylaşır mısınız?",
    "I AGREE": "KABUL",
    "LEVELS": "BÖLÜM",
    "COINS": "JETON",
    "FLOWERS": "ÇİÇEK",
    "NO CONNECTION": "BAĞLANTI YOK",
    "EXPORT SAVE": "KAYDI İNDİR",
    "IMPORT SAVE": "KAYDI YÜKLE",
    "FREE COINS": "JETON ÖDÜLÜ",
    "LEVEL 50": "BÖLÜM 50",
    "LEVEL 100": "BÖLÜM 100",
    "LEVEL 200": "BÖLÜM 200",
    "FREE +5": "BEDAVA +5",
    "EXTRA WORDS FOUND": "BULUNAN EKSTRA KELİMELER",
    "RANKS": "SEVİYELER",
    "GARDEN TOTAL": "BAHÇE TOPLAMI",
    "THIS FLOWER": "BU ÇİÇEK",
    "PRIVACY": "GİZLİLİK",
    "Could not reach the server.\nPlease try again later.": "Sunucuya ulaşılamadı.\nLütfen daha sonra deneyin.",
    "Videos need the internet.\nPlease try again later.": "Videolar için internet gerekli.\nLütfen daha sonra deneyin.",
}

WHITE = [1, 1, 1, 1]
INK = [0.16, 0.1, 0.3, 1]

def _caption(name, text, size=56, scale=None):
    """A button's caption (translated for the Turkish edition by the window)."""
    d = {"name": name, "text": {"text": text, "size": size, "color": WHITE}}
    if scale:
        d["scale"] = scale
    return d


def _under_caption(name, text):
    """A small caption under a round icon button (translated by the window)."""
    return {"name": name, "text": {"text": text, "size": 28, "color": WHITE, "box": [170, 40]}, "pos": [0, -78, 0]}


def _field(name):
    """The dark rounded field an input's text is written on."""
    return {"name": name, "image": {"fill": 1, "picture": "chip"}, "scale": [3.2, 1.2, 1]}


def _label(name, text, size, color, pos, box=None, align=0):
    d = {"name": name, "text": {"text": text, "size": size, "color": color, "align": align}, "pos": pos}
    if box:
        d["text"]["box"] = box
    return d


def _card(prefix, scale, dark=False, title=None, title_y=None, text=None, text_y=240):
    """A dimmed screen and a card, with a title and a text if given; the
    dim also catches presses meant for what is under the panel."""
    kids = [{"name": prefix + "Perde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}, "scale": [1, 1, 1]},
            {"name": prefix + "Kart", "image": {"fill": 1, "picture": "panel-dark" if dark else "panel"}, "scale": scale}]
    ink = WHITE if dark else INK
    if title:
        y = title_y if title_y is not None else 350 * scale[1] - 170
        kids.append({"name": prefix + "Baslik", "text": {"text": title, "size": 64, "color": ink, "box": [860 * scale[0] - 80, 90]},
                     "pos": [0, y, 0]})
    if text:
        kids.append({"name": prefix + "Yazi", "text": {"text": text, "size": 46, "color": ink, "box": [860 * scale[0] - 80, 160]},
                     "pos": [0, text_y, 0]})
    return kids


# name -> fields set on that object. "image" names an image picture (a
# button then draws it and is pressed where it is drawn); "children" adds
# decorations in front of the object's own; "under" adds them behind.
LOOK = {
    # Menu.
    "goPlayButon": {"image": "button-play", "pos": [0, -430, 0]},
    "txPlay": {"color": WHITE, "size": 84},
    "bolumMenuTx": {"pos": [0, -580, 0], "color": WHITE, "size": 50},
    "seviyeResimMenu": {"pos": [0, 330, 0], "scale": [1.5, 1.5, 1]},
    "seviyeMenuTx": {"pos": [0, 140, 0], "size": 64, "color": WHITE},
    # The rank bar: the game sizes it up to 1400 x 70 from the track's left
    # end; the whole bar is drawn at half size.
    "rankBar": {"pos": [0, 30, 0], "scale": [0.5, 0.5, 1],
                "under": [{"name": "susSeviyeBarZemin", "image": {"fill": 1, "picture": "bar-back"}, "scale": [3.6, 2.5, 1]}]},
    "rtSeviyeIbre": {"sprite": {"picture": "rank-bar"}, "pos": [-700, 0, 0]},
    "txIlkBlm": {"pos": [-745, 0, 0], "size": 76, "color": WHITE, "align": 3},
    "txSonBlm": {"pos": [745, 0, 0], "size": 76, "color": WHITE, "align": 2},
    "btnSes": {"image": "icon-sound", "pos": [-450, 860, 0], "children": [_under_caption("susSesYazi", "SOUND")]},
    "btnKuSes": {"image": "icon-birds", "pos": [-300, 860, 0], "children": [_under_caption("susKuSesYazi", "BIRDS")]},
    "btnGece": {"image": "icon-night", "pos": [-150, 860, 0], "children": [_under_caption("susGeceYazi", "NIGHT")]},
    "btnKapat": {"image": "icon-close", "pos": [450, 860, 0], "children": [_under_caption("susKapatYazi", "QUIT")]},
    "btnNasilOynanir": {"image": "icon-help", "pos": [-330, -330, 0]},
    "panelMenu": {"under": [{"name": "susJetonMenuZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [230, 860, 0]},
                            {"name": "susJetonMenuSimge", "image": {"fill": 1, "picture": "coin"}, "pos": [140, 860, 0], "scale": [0.7, 0.7, 1]}]},
    "txJetonMenu": {"pos": [250, 860, 0], "size": 52, "color": WHITE},
    "sesKapali": {"scale": [100, 100, 1]},
    "kuSesKapali": {"scale": [100, 100, 1]},
    "goGeceKapali": {"scale": [100, 100, 1]},
    "goBildirimKapali": {"scale": [100, 100, 1]},
    "goSulamaIkazi": {"scale": [60, 60, 1], "pos": [55, 50, 0]},
    "goIkazOynaKazan": {"scale": [100, 100, 1]},
    "goSulaJetonEngel": {"scale": [210, 100, 1]},
    "goSulaReklamEngel": {"scale": [210, 100, 1]},
    "goHale": {"scale": [100, 100, 1]},
    # The night curtain: a deep blue dusk over the sky.
    "goGecePerde": {"sprite": {"picture": ""}, "image": {"fill": 1, "picture": "night", "color": [0.02, 0.02, 0.12, 0.62]}},
    "btnMenuBahce": {"image": "icon-garden", "pos": [0, -150, 0]},
    "txCicekPuanMenu": {"pos": [0, -95, 0], "size": 34, "color": WHITE},
    "goMenuZarf": {"image": "envelope", "pos": [-330, -150, 0]},
    "goBonusButon": {"image": "icon-gift", "pos": [330, -150, 0]},
    "txBonusBlmMenu": {"pos": [45, 45, 0], "size": 34, "color": WHITE},
    "btnRastgele": {"image": "icon-dice", "pos": [330, -330, 0], "active": False},
    "goBBinternetIkaz": {"pos": [330, -270, 0]},
    # The menu's bottom row: each icon with a caption under it.
    "goRekorlarBtn": {"image": "icon-trophy", "pos": [-400, -780, 0], "children": [_under_caption("susRekorYazi", "SCORES")]},
    "goBildirimBtn": {"image": "icon-bell", "pos": [-240, -780, 0], "children": [_under_caption("susBildirimYazi", "REMINDER")]},
    "goPaylasBtn": {"image": "icon-share", "pos": [-80, -780, 0], "children": [_under_caption("susPaylasYazi", "SHARE")]},
    "goMarketBtn": {"image": "icon-coins", "pos": [80, -780, 0], "children": [_under_caption("susMarketYazi", "COINS")]},
    "goMesajVarButon": {"image": "icon-letter", "pos": [240, -780, 0], "children": [_under_caption("susMesajYazi", "NEWS")]},
    "btnYorum": {"image": "icon-star", "pos": [400, -780, 0], "children": [_under_caption("susYorumYazi", "RATE")]},
    "goRekReklam": {"pos": [-420, -600, 0]},
    "btnKayitIndir": {"image": "button-wide-green", "pos": [-230, 650, 0], "scale": [0.9, 0.9, 1],
                      "children": [_caption("susKayitIndirYazi", "EXPORT SAVE", 44, [1 / 0.9, 1 / 0.9, 1])]},
    "btnKayitYukle": {"image": "button-wide-green", "pos": [230, 650, 0], "scale": [0.9, 0.9, 1],
                      "children": [_caption("susKayitYukleYazi", "IMPORT SAVE", 44, [1 / 0.9, 1 / 0.9, 1])]},
    "txOyuncuNo": {"pos": [-300, -925, 0], "color": [1, 1, 1, 0.8]},
    "txSurumYazi": {"pos": [320, -925, 0], "color": [1, 1, 1, 0.8]},
    # Play screen.
    # The backdrop is drawn first of all (the game scales the board in
    # depth too, which would put it in front of the lower rows).
    "tTabloZemin": {"pos": [0, -10, 1], "sprite": {"picture": "board", "order": -1}},
    # The trace runs under the boxes (the game's board scale puts the boxes up
    # to about 150 units deep), so it never hides their letters.
    "cizgi": {"line_color": [1, 0.82, 0.25, 0.9], "pos": [0, 0, 500]},
    "btnMenu": {"image": "icon-home", "pos": [-460, 870, 0], "children": [{"name": "susMenuYazi", "text": {"text": "MENU", "size": 26, "color": WHITE, "box": [96, 34]}, "pos": [0, -74, 0]}]},
    "seviyeResimOyun": {"pos": [-195, 870, 0], "scale": [0.5, 0.5, 1]},
    "bolumTx": {"pos": [0, 870, 0], "size": 52, "color": WHITE},
    "panelOyun": {"under": [{"name": "susJetonZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [310, 870, 0]},
                            {"name": "susJetonSimge", "image": {"fill": 1, "picture": "coin"}, "pos": [220, 870, 0], "scale": [0.7, 0.7, 1]},
                            {"name": "susKelimeSayisiZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [440, 655, 0], "scale": [0.5, 0.8, 1]},
                            _label("susKelimeSayisiYazi", "LEFT", 28, WHITE, [440, 725, 0], [170, 40])]},
    "txJeton": {"pos": [330, 870, 0], "size": 52, "color": WHITE},
    "txKonuButon": {"pos": [0, 760, 0]},
    "txKonu": {"size": 70, "color": WHITE, "box": [520, 100]},
    "cevap": {"pos": [0, 655, 0], "color": [1, 0.95, 0.6, 1]},
    "txKelimeSayisi": {"pos": [440, 655, 0], "size": 44, "color": WHITE},
    # The last found word: the game puts the label's right end 49 pixels a
    # letter from the strip's start, then slides it to 1080, where it rests
    # against the right edge.
    "goKelimeBilgi": {"pos": [-575, 585, 0]},
    "txSonAcilanKelime": {"color": [1, 1, 1, 0.95], "align": 3, "size": 60},
    # The list button says what it opens under it (the envelope stands above).
    "btnKelimeListesi": {"image": "icon-list", "pos": [-440, 655, 0], "scale": [0.7, 0.7, 1],
                         "children": [{"name": "susKelimeListesiYazi", "text": {"text": "FOUND", "size": 40, "color": WHITE, "box": [220, 56]},
                                       "pos": [0, -108, 0]}]},
    # The found-word list holds up to 18 lines: a tall card (the game shows
    # the list at a scale of 0.5).
    "goKelimeListesi": {"pos": [0, 40, 0],
                        "under": [{"name": "susKelimeListesiPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}, "scale": [2, 2, 1], "pos": [0, -80, 0]},
                                  {"name": "susKelimeListesiZemin", "image": {"fill": 1, "picture": "panel-dark"}, "scale": [1.5, 2.85, 1]},
                                  _label("susKelimeListesiBaslik", "EXTRA WORDS FOUND", 84, [1, 0.9, 0.4, 1], [0, 860, 0], [1200, 120])]},
    "txAcilanKelimeListesi": {"color": WHITE, "size": 66, "align": 1, "pos": [0, 760, 0], "box": [1200, 1640]},
    "btnBasaAl": {"image": "icon-restart", "pos": [-450, -850, 0], "children": [_under_caption("susBasaAlYazi", "RESTART")]},
    "btnHizliGec": {"image": "icon-fast", "pos": [450, -850, 0], "children": [_under_caption("susHizliGecYazi", "FASTER")]},
    "btnBedavaJeton": {"image": "icon-video", "pos": [-290, -850, 0]},
    "txIzleKazan": {"pos": [0, -80, 0], "size": 34, "color": WHITE},
    "btnBedavaDamla": {"image": "icon-video", "pos": [-290, -850, 0]},
    # The drops gathered in this level: the count says what it counts.
    "goBirikenDamlaButon": {"image": "drop-round", "pos": [290, -850, 0], "scale": [1.6, 1.6, 1],
                            "children": [{"name": "susBirikenDamlaYazi", "text": {"text": "DROPS", "size": 28, "color": WHITE, "box": [170, 40]},
                                          "pos": [0, -49, 0], "scale": [1 / 1.6, 1 / 1.6, 1]}]},
    "txDamlaButon": {"color": WHITE},
    "imIbre": {"pos": [-50, -850, 0], "picture": "gauge"},
    "imCemberIbre": {"pos": [-50, -850, 0], "picture": "ring", "scale": [0.8, 0.8, 1]},
    "txYuzdeEkstraKelime": {"pos": [-50, -850, 0], "size": 30, "color": WHITE, "box": [300, 150]},
    "txBonusBlmOyun": {"pos": [450, 760, 0], "size": 36, "color": WHITE, "active": False},
    "txBonusBlmOyunYazi": {"pos": [450, 700, 0], "size": 26, "color": WHITE, "active": False},
    "panelBolumSonu": {"image": "panel-dark", "pos": [0, 100, 0]},
    "bolumSonuTx": {"color": WHITE, "pos": [0, -120, 0]},
    "mukemmelTx": {"color": [1, 0.9, 0.3, 1], "pos": [0, 120, 0]},
    # The hint button, and the balloon that points at it from above (the
    # game places the balloon just under what it points at).
    # A hint costs 10 coins: the price stands under the button.
    "btnIpucu": {"image": "icon-hint", "scale": [0.01, 0.01, 1],  # a world object: 1/100 per pixel
                 "children": [{"name": "susIpucuFiyatJeton", "image": {"fill": 1, "picture": "coin"}, "pos": [-26, -82, 0], "scale": [0.34, 0.34, 1]},
                              {"name": "susIpucuFiyat", "text": {"text": "10", "size": 34, "color": WHITE}, "pos": [14, -82, 0]}]},
    "balon": {"image": "balloon-above", "scale": [0.7, 0.7, 1]},
    "balonTx": {"color": INK, "pos": [0, 384, 0], "size": 64, "box": [640, 260]},
    "goExtraBalon": {"image": "balloon"},
    "txExtraBalon": {"color": INK, "pos": [0, 30, 0], "size": 46, "box": [620, 200]},
    "goYardimBalon": {"image": "balloon", "pos": [0, -595, 0], "scale": [0.66, 0.66, 1]},
    "txYardimBalon": {"color": INK, "pos": [0, 30, 0], "size": 46, "box": [620, 200]},
    "ipucuCizgi": {"line_color": [0.3, 0.9, 1, 0.6]},
    # Pop-up, panels.
    "panelPopup": {"under": [{"name": "susPopupPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}}]},
    "txPopupBaslik": {"pos": [0, 255, 0], "size": 60, "color": INK, "box": [780, 90]},
    "txPopup": {"pos": [0, 25, 0], "size": 46, "color": INK, "box": [840, 170]},
    "imPopup": {"pos": [0, 120, 0], "scale": [0.8, 0.8, 1]},
    "popupButon": {"image": "button-wide-green", "pos": [0, -255, 0]},
    "txPopupButon": {"color": WHITE, "size": 56, "box": [380, 100]},
    "goPopupKapatBtn": {"image": "icon-close", "pos": [395, 290, 0], "scale": [0.7, 0.7, 1]},
    # The coin panel: a dimmed screen, a card with a title, the video offer.
    "panelMarket": {"under": _card("susMarket", [1.0, 0.8], dark=True, title="FREE COINS", title_y=180)},
    "btnMarketBedavaJeton": {"image": "icon-video", "pos": [0, 0, 0]},
    "txMarketIzleKazan": {"pos": [70, -40, 0], "color": WHITE, "size": 70, "align": 2,
                          "under": [{"name": "susMarketJeton", "image": {"fill": 1, "picture": "coin"}, "pos": [200, 0, 0]}]},
    "btnMarketKapat": {"image": "icon-close", "pos": [390, 220, 0], "scale": [0.7, 0.7, 1]},
    "panelNasilOynanir": {"under": [{"name": "susNasilPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}},
                                    {"name": "susNasilKart", "image": {"fill": 1, "picture": "panel-dark"}}]},
    "btnNasilKapat": {"image": "icon-close", "pos": [400, 300, 0], "scale": [0.7, 0.7, 1]},
    # The plain way to close the panel and start: a big button under the line.
    "btnNasilTamam": {"image": "button-wide-green", "pos": [0, -240, 0], "scale": [1.0, 0.8, 1],
                      "children": [_caption("susNasilTamamYazi", "GOT IT", 56, [1, 1.25, 1])]},
    # The support code's entry: the code in a field and its button.
    "goHileGiris": {"pos": [0, -250, 0]},
    "hileKodTx": {"pos": [-110, 0, 0], "under": [dict(_field("susHileKodAlan"), scale=[2.4, 1.0, 1])]},
    "btnHileTamam": {"image": "button-wide-green", "pos": [290, 0, 0], "scale": [0.5, 0.8, 1],
                     "children": [_caption("susHileTamamYazi", "OK", 56, [2, 1.25, 1])]},
    "panelKarsilama": {"under": [{"name": "susKarsilamaPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}},
                                 {"name": "susKarsilamaKart", "image": {"fill": 1, "picture": "panel"}, "scale": [1.1, 1.0, 1]}]},
    "txKarsilama": {"color": INK, "pos": [0, 110, 0], "size": 44, "box": [880, 330]},
    "btnKarsilamaEvet": {"image": "button-wide-green", "pos": [-220, -220, 0], "scale": [0.8, 0.8, 1],
                         "children": [_caption("susKarsilamaEvetYazi", "YES", 60, [1 / 0.8, 1 / 0.8, 1])]},
    "btnKarsilamaHayir": {"image": "button-wide-orange", "pos": [220, -220, 0], "scale": [0.8, 0.8, 1],
                          "children": [_caption("susKarsilamaHayirYazi", "NO", 60, [1 / 0.8, 1 / 0.8, 1])]},
    "btnAtla50": {"image": "button-wide", "pos": [-310, -220, 0], "scale": [0.68, 0.9, 1],
                  "children": [_caption("susAtla50Yazi", "LEVEL 50", 44, [1 / 0.68, 1 / 0.9, 1])]},
    "btnAtla100": {"image": "button-wide", "pos": [0, -220, 0], "scale": [0.68, 0.9, 1],
                   "children": [_caption("susAtla100Yazi", "LEVEL 100", 44, [1 / 0.68, 1 / 0.9, 1])]},
    "btnAtla200": {"image": "button-wide", "pos": [310, -220, 0], "scale": [0.68, 0.9, 1],
                   "children": [_caption("susAtla200Yazi", "LEVEL 200", 44, [1 / 0.68, 1 / 0.9, 1])]},
    # Envelope.
    "panelZarf": {"under": [{"name": "susZarfPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}},
                            {"name": "susZarfZemin", "image": {"fill": 1, "picture": "panel-dark"}, "scale": [1.1, 2.1, 1], "pos": [0, -40, 0]}]},

    "goZarfZemin": {"pos": [-330, 820, 0]},
    "txSayac": {"color": WHITE, "size": 34, "pos": [0, -75, 0]},
    # The paper grows to a scale of 0.011, so its contents count 1/0.011 per pixel.
    "imZarfResim": {"pos": [0, 25000, 0], "scale": [91, 91, 1]},
    "txAciklama": {"pos": [0, -14000, 0], "scale": [91, 91, 1], "color": WHITE, "size": 44, "box": [880, 380]},
    "btnZarfOdul": {"image": "button-wide-green", "pos": [-240, -650, 0], "scale": [0.9, 0.9, 1],
                    "children": [{"name": "susZarfOdulKat", "text": {"text": "x1", "size": 64, "color": WHITE}, "pos": [60, 0, 0]}]},
    "btnZarfOdul2X": {"image": "button-wide-orange", "pos": [240, -650, 0], "scale": [0.9, 0.9, 1],
                      "children": [{"name": "susZarfOdul2XKat", "text": {"text": "x2", "size": 64, "color": WHITE}, "pos": [60, 0, 0]},
                                   # the doubled gift comes after a video
                                   {"name": "susZarfOdul2XVideo", "image": {"fill": 1, "picture": "icon-video"}, "pos": [185, 50, 0], "scale": [0.5, 0.5, 1]}]},
    # The rewards on the buttons; sprites in the canvas count 1/100 per pixel.
    "goZarfJeton": {"pos": [-330, -650, 0], "scale": [100, 100, 1]},
    "goZarfJeton2X": {"pos": [150, -650, 0], "scale": [100, 100, 1]},
    "goZarfDamla": {"pos": [-330, -650, 0], "scale": [100, 100, 1]},
    "goZarfDamla2X": {"pos": [150, -650, 0], "scale": [100, 100, 1]},
    "goOdulYildiz": {"scale": [100, 100, 1]},
    # Rank screen and celebration.
    # The rank screen: a dimmed screen, an opaque card with a title, the
    # list of ranks scrolling inside a frame over the play button.
    "goSeviyeler": {"under": [{"name": "susSeviyePerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.6]}},
                              {"name": "susSeviyeZemin", "image": {"fill": 1, "picture": "panel-dark"}, "scale": [1.12, 2.62, 1]},
                              _label("susSeviyeBaslik", "RANKS", 64, [1, 0.9, 0.4, 1], [0, 840, 0], [700, 90])]},
    # A rank's row: its picture, name and board size on the left, the level
    # it starts at right of the track (rows sit at x -325, the track at 65,
    # both moved 70 to the right by the list's frame).
    "imSeviye": {"pos": [-140, 0, 0], "scale": [0.6, 0.6, 1]},
    "txSeviyeIsim": {"pos": [-60, 28, 0], "align": 2, "size": 42, "color": WHITE, "box": [300, 56]},
    "txKutuSayisi": {"pos": [-60, -28, 0], "align": 2, "size": 30, "color": [0.85, 0.9, 1, 1], "box": [300, 44]},
    "txBolumNo": {"pos": [480, 0, 0], "align": 2, "size": 40, "color": [1, 0.9, 0.4, 1], "box": [130, 56]},
    "goOdul": {"pos": [700, 0, 0], "scale": [60, 60, 1]},
    "btnSeviyeOyna": {"image": "button-play", "pos": [0, -800, 0], "scale": [0.8, 0.8, 1]},
    "txSeviyeOyna": {"color": WHITE, "size": 70},
    "btnSeviyeKapat": {"image": "icon-close", "pos": [430, 840, 0], "scale": [0.8, 0.8, 1]},
    "goKadran": {"image": "dial", "scale": [0.55, 0.55, 1]},
    "txKadran": {"color": WHITE, "size": 56, "box": [230, 200]},
    "panelKutlama": {"under": [{"name": "susKutlamaPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}}]},
    "yeniSeviyeTx": {"color": WHITE, "pos": [0, -300, 0], "box": [900, 110]},
    "yeniSeviyeAciklamaTx": {"color": WHITE, "pos": [0, -420, 0], "box": [900, 120]},
    "yeniSeviyeResim": {"scale": [2, 2, 1], "pos": [0, 60, 0]},
    "txEfekt": {"color": [1, 0.9, 0.3, 1]},
    # Garden.
    "goCicekKutu": {"pos": [0, 450, 1]},
    "tfDamlaIsaret": {"scale": [100, 100, 1]},  # a sprite in the canvas: 1/100 per pixel
    # The game keeps the flowers 940 pixels under the panel's middle and at a
    # depth of 1 (behind the sky): lifted onto the grass and brought forward.
    "parentCicekler": {"pos": [0, 560, -1], "clip": [1080, 3040, 0]},
    "panelCiceklerim": {"under": [{"name": "susBahceZemin", "image": {"fill": 1, "picture": "garden-sky"}},
                                  {"name": "susCicekPuanZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [0, 840, 0], "scale": [2.0, 1.45, 1]},
                                  _label("susCicekPuanEtiket", "GARDEN TOTAL", 30, [1, 0.95, 0.75, 1], [0, 870, 0], [400, 44]),
                                  {"name": "susDamlaPanelZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [0, 665, 0], "scale": [2.4, 1.6, 1]},
                                  _label("susDamlaPanelEtiket", "THIS FLOWER", 30, [1, 0.95, 0.75, 1], [0, 700, 0], [400, 44]),
                                  {"name": "susDamlaInternetZemin", "image": {"fill": 1, "picture": "chip"}, "pos": [0, -915, 0], "scale": [2.2, 0.75, 1]},
                                  {"name": "susDamlaInternetSimge", "image": {"fill": 1, "picture": "icon-wifi"}, "pos": [-200, -915, 0], "scale": [0.45, 0.45, 1]}]},
    "goSolaButon": {"image": "icon-left"},
    "goSagaButon": {"image": "icon-right"},
    # The two ways to more drops, each saying what it gives and costs.
    "goDamlaAlButon": {"image": "button-wide", "pos": [-250, -730, 0], "scale": [1.0, 1.1, 1],
                       "children": [dict(_caption("susDamlaAlYazi", "+5", 50, [1, 1 / 1.1, 1]), pos=[-50, 0, 0]),
                                    {"name": "susDamlaAlDamla", "image": {"fill": 1, "picture": "drop"}, "pos": [-120, 0, 0], "scale": [0.7, 0.64, 1]},
                                    {"name": "susDamlaAlJeton", "image": {"fill": 1, "picture": "coin"}, "pos": [70, 0, 0], "scale": [0.5, 0.45, 1]},
                                    dict(_caption("susDamlaAlFiyat", "25", 44, [1, 1 / 1.1, 1]), pos=[130, 0, 0])]},
    "txSulaJetonGeriSay": {"pos": [0, -100, 0], "color": INK, "size": 30, "box": [380, 44]},
    "goDamlaReklamButon": {"image": "button-wide-orange", "pos": [250, -730, 0], "scale": [1.0, 1.1, 1],
                           "children": [{"name": "susDamlaReklamSimge", "image": {"fill": 1, "picture": "icon-video"}, "pos": [-120, 0, 0], "scale": [0.6, 0.55, 1]},
                                        dict(_caption("susDamlaReklamYazi", "FREE +5", 44, [1, 1 / 1.1, 1]), pos=[50, 0, 0])]},
    "txSulaReklamGeriSay": {"pos": [0, -100, 0], "color": INK, "size": 30, "box": [380, 44]},
    "txDamlaPanel": {"color": WHITE, "pos": [0, 645, 0], "size": 48, "box": [480, 64],
},
    "txCicekPuan": {"color": WHITE, "pos": [0, 825, 0], "size": 40, "box": [420, 56],
},
    # Online status: an icon and a plain sentence under the flowers.
    "txDamlaInternet": {"color": WHITE, "pos": [30, -915, 0], "size": 30, "box": [380, 44],
},
    "goExtraDamla": {"pos": [-360, 650, 0], "scale": [0.45, 0.45, 1]},
    "btnCiceklerimKapat": {"image": "icon-close", "pos": [450, 870, 0]},
    # The online services' panels and the small question panels: a dimmed
    # screen, a card, readable texts and captioned buttons.
    "panelEMailKayit": {"under": _card("susKayit", [1.1, 2.3], dark=True, title="MY GAME", title_y=700)},
    "btnOyunumuKaydet": {"image": "button-wide-green", "pos": [0, 100, 0], "scale": [1.4, 1.2, 1]},
    "txOyunumuKaydet": {"color": WHITE, "size": 50},
    "btnOyunumuAc": {"image": "button-wide", "pos": [0, -120, 0], "scale": [1.4, 1.2, 1]},
    "txOyunumuAc": {"color": WHITE, "size": 50},
    "goKaydet": {"pos": [0, 150, 0]},
    "inEMailKaydet": {"under": [_field("susEMailKaydetAlan")]},
    "btnEMailKaydet": {"image": "button-wide-green", "children": [_caption("susEMailKaydetYazi", "SAVE")]},
    "txKaydetHata": {"color": [1, 0.7, 0.7, 1]},
    "goAc": {"pos": [0, 200, 0]},
    "inEMailAc": {"under": [_field("susEMailAcAlan")]},
    "inSifre": {"under": [_field("susSifreAlan")]},
    "btnEMailAc": {"image": "button-wide-green", "children": [_caption("susEMailAcYazi", "OPEN")]},
    "btnSifreYenile": {"image": "button-wide-orange", "scale": [1.3, 0.9, 1],
                       "children": [_caption("susSifreYenileYazi", "NEW PASSWORD", 40, [1 / 1.3, 1 / 0.9, 1])]},
    "txAcHata": {"color": [1, 0.7, 0.7, 1]},
    # The account: each value under what it is, and why the password matters.
    "goEMailSifre": {"pos": [0, 400, 0],
                     "children": [_label("susEMailBaslik", "YOUR E-MAIL", 34, [1, 0.9, 0.4, 1], [0, 120, 0], [800, 50]),
                                  _label("susSifreBaslik", "YOUR PASSWORD", 34, [1, 0.9, 0.4, 1], [0, -180, 0], [800, 50]),
                                  _label("susSifreNot", "Keep this password: with it you open\nyour game on any other device.", 34,
                                         WHITE, [0, -460, 0], [860, 110])]},
    "txEMail": {"color": WHITE, "pos": [0, 40, 0], "size": 48},
    "txSifre": {"color": WHITE, "pos": [0, -260, 0], "size": 56},
    "goBekleHalka": {"scale": [60, 60, 1]},  # a sprite in the canvas: 1/100 per pixel
    "btnEMailKayitKapat": {"image": "icon-close", "pos": [420, 760, 0]},
    "goKayitUygulandiPanel": {"under": _card("susKayitUyg", [1.0, 1.3], title="MY GAME", title_y=330)},
    "txKayUygAciklamasi": {"color": INK, "pos": [0, 60, 0], "size": 42, "box": [800, 330]},
    "btnKayitUygulandiKapat": {"image": "button-wide-green", "pos": [0, -300, 0], "children": [_caption("susKayitUygTamam", "OK")]},
    "goHataPanel": {"under": _card("susHata", [1.0, 1.0], title="NO CONNECTION", title_y=200,
                                   text="Could not reach the server.\nPlease try again later.", text_y=30)},
    "btnHataPanelKapat": {"image": "button-wide-green", "pos": [0, -200, 0], "children": [_caption("susHataTamam", "OK")]},
    "panelBaglantiHata": {"under": _card("susBaglanti", [1.0, 1.0], title="NO CONNECTION", title_y=200,
                                         text="Videos need the internet.\nPlease try again later.", text_y=30)},
    "btnBaglantiHataKapat": {"image": "button-wide-green", "pos": [0, -200, 0], "children": [_caption("susBaglantiTamam", "OK")]},
    "panelMesajVar": {"under": _card("susMesaj", [1.1, 1.95])},
    "txMsjBaslik": {"color": INK, "pos": [0, 480, 0], "size": 56, "box": [760, 90]},
    "txMsjAciklama": {"color": INK, "pos": [0, 120, 0], "size": 42, "box": [860, 560]},
    "txMsjLinkBaslik": {"color": INK, "box": [860, 100]},
    "btnMesajLink": {"image": "button-wide", "scale": [1.3, 1, 1]},
    "txMsjLinkButon": {"color": WHITE, "size": 40, "box": [400, 90]},
    "goMesajKapatAltButon": {"image": "button-wide-green", "children": [_caption("susMesajTamam", "OK")]},
    "btnMesajKapat": {"image": "icon-close", "pos": [430, 590, 0], "scale": [0.8, 0.8, 1]},
    "panelDuzeltme": {"under": _card("susDuzeltme", [1.0, 1.6], title="CORRECTION", title_y=420)},
    "txDuzeltmeYazi": {"color": INK, "pos": [0, 30, 0], "size": 42, "box": [820, 560]},
    "btnDuzeltmeEvet": {"image": "button-wide-green", "pos": [-210, -380, 0], "scale": [0.9, 0.9, 1],
                        "children": [_caption("susDuzeltmeEvetYazi", "YES", 56, [1 / 0.9, 1 / 0.9, 1])]},
    "btnDuzeltmeHayir": {"image": "button-wide-orange", "pos": [210, -380, 0], "scale": [0.9, 0.9, 1],
                         "children": [_caption("susDuzeltmeHayirYazi", "NO", 56, [1 / 0.9, 1 / 0.9, 1])]},
    "panelDestek": {"under": _card("susDestek", [1.0, 1.7], title="RATE US", title_y=515, text_y=215,
                                   text="Do you enjoy the game?\nGive it five stars!")
                    + [{"name": "susDestekYildiz", "image": {"fill": 1, "picture": "icon-star"}, "pos": [0, 375, 0], "scale": [1.2, 1.2, 1]}]},
    "goDestek50Jeton": {"pos": [0, 95, 0],
                        "children": [{"name": "susDestekJeton", "image": {"fill": 1, "picture": "coin"}, "pos": [-70, 0, 0]},
                                     {"name": "susDestekJetonYazi", "text": {"text": "+50", "size": 60, "color": INK}, "pos": [50, 0, 0]}]},
    "btnDestekEvet": {"image": "button-wide-green", "pos": [0, -80, 0], "children": [_caption("susDestekEvetYazi", "RATE NOW")]},
    "btnDestekSonra": {"image": "button-wide", "pos": [0, -250, 0], "children": [_caption("susDestekSonraYazi", "LATER")]},
    "btnDestekHayir": {"image": "button-wide-orange", "pos": [0, -420, 0], "children": [_caption("susDestekHayirYazi", "NO, THANKS")]},
    "panelWhatsAppPaylas": {"under": _card("susPaylas", [1.0, 1.6], title="SHARE", title_y=480, text_y=170,
                                           text="Share the game\nwith your friends?")
                            + [{"name": "susPaylasSimge", "image": {"fill": 1, "picture": "icon-share"}, "pos": [0, 340, 0], "scale": [1.2, 1.2, 1]}]},
    "btnPaylasEvet": {"image": "button-wide-green", "pos": [0, -60, 0], "children": [_caption("susPaylasEvetYazi", "SHARE")]},
    "btnPaylasSonra": {"image": "button-wide", "pos": [0, -230, 0], "children": [_caption("susPaylasSonraYazi", "LATER")]},
    "btnPaylasHayir": {"image": "button-wide-orange", "pos": [0, -400, 0], "children": [_caption("susPaylasHayirYazi", "NO, THANKS")]},
    "panelOnay": {"under": _card("susOnay", [1.1, 1.7], title="PRIVACY", title_y=470)},
    "txOnay": {"color": INK, "pos": [0, 40, 0], "size": 40, "box": [880, 560]},
    "btnOnayKabul": {"image": "button-wide-green", "pos": [-225, -420, 0], "scale": [0.95, 0.95, 1],
                     "children": [_caption("susOnayKabulYazi", "I AGREE", 52, [1 / 0.95, 1 / 0.95, 1])]},
    "btnOnayRet": {"image": "button-wide-orange", "pos": [225, -420, 0], "scale": [0.95, 0.95, 1],
                   "children": [_caption("susOnayRetYazi", "NO", 52, [1 / 0.95, 1 / 0.95, 1])]},
    "panelRekorlar": {"under": _card("susRekor", [1.15, 2.6], dark=True)
                      + [{"name": "susRekorSimge", "image": {"fill": 1, "picture": "icon-trophy"}, "pos": [-330, 750, 0]}]},
    "txRekorBaslik": {"color": WHITE, "size": 64, "box": [560, 90]},
    "txRekorListe": {"color": WHITE, "size": 44, "pos": [0, 20, 0], "box": [860, 980]},
    "txRekorKendi": {"color": [1, 0.9, 0.4, 1], "size": 44, "box": [860, 70]},
    "txRekorSira": {"color": WHITE, "size": 44, "pos": [-300, 20, 0], "box": [130, 980], "align": 3},
    "txRekorAd": {"color": WHITE, "size": 44, "pos": [-260, 20, 0], "box": [470, 980], "align": 2},
    "txRekorSkor": {"color": WHITE, "size": 44, "pos": [400, 20, 0], "box": [180, 980], "align": 3},
    "btnRekorTablo0": {"image": "button-wide", "pos": [-300, 590, 0], "scale": [0.65, 0.8, 1],
                       "children": [_caption("susRekorTablo0", "LEVELS", 40, [1 / 0.65, 1 / 0.8, 1])]},
    "btnRekorTablo1": {"image": "button-wide-orange", "pos": [0, 590, 0], "scale": [0.65, 0.8, 1],
                       "children": [_caption("susRekorTablo1", "COINS", 40, [1 / 0.65, 1 / 0.8, 1])]},
    "btnRekorTablo2": {"image": "button-wide-green", "pos": [300, 590, 0], "scale": [0.65, 0.8, 1],
                       "children": [_caption("susRekorTablo2", "FLOWERS", 40, [1 / 0.65, 1 / 0.8, 1])]},
    "btnRekorKapat": {"image": "icon-close", "pos": [440, 860, 0], "scale": [0.8, 0.8, 1]},
    # The house video card: an image on the canvas (its sprite would count
    # 1/100 per pixel), a play sign and the seconds left.
    "panelVideo": {"sprite": {"picture": ""}, "image": "video-card",
                   "under": [{"name": "susVideoPerde", "image": {"fill": 1, "picture": "night", "color": [0, 0, 0.05, 0.55]}, "scale": [1, 1, 1]}],
                   "children": [{"name": "susVideoSimge", "image": {"fill": 1, "picture": "icon-play"}, "pos": [0, 60, 0], "scale": [1.6, 1.6, 1]}]},
    "txVideoSayac": {"color": WHITE, "pos": [0, -190, 0], "size": 70, "box": [300, 100]},
    "btnVideoKapat": {"image": "icon-close", "pos": [400, 250, 0], "scale": [0.7, 0.7, 1]},
    # The back key's quit question in the menu.
    "panelCikis": {"under": _card("susCikis", [0.9, 0.8])},
    "txCikis": {"color": INK, "pos": [0, 90, 0], "size": 50},
    "btnCikisEvet": {"image": "button-wide-orange", "pos": [-190, -140, 0], "scale": [0.8, 0.8, 1]},
    "btnCikisHayir": {"image": "button-wide-green", "pos": [190, -140, 0], "scale": [0.8, 0.8, 1]},
    "txCikisEvet": {"color": WHITE, "size": 56, "scale": [1.25, 1.25, 1]},
    "txCikisHayir": {"color": WHITE, "size": 56, "scale": [1.25, 1.25, 1]},
    "goUyari": {"under": [{"name": "susUyariZemin", "image": {"fill": 1, "picture": "panel-dark"}, "scale": [0.98, 0.34, 1]}]},
    "txUyari": {"color": WHITE, "size": 40},
    "txEkstraBaslik": {"color": [0.85, 0.95, 0.6, 1]},
    "txEkstraCevrimici": {"color": [0.85, 0.95, 0.6, 0.9]},
    "txEkstraKelime": {"color": [0.77, 0.93, 0, 1]},
    "goBolumKazanc": {"under": [{"name": "susBolumKazancZemin", "image": {"fill": 1, "picture": "panel-dark"}, "scale": [0.85, 0.3, 1]}]},
    "txBolumKazanc": {"color": [1, 0.93, 0.45, 1]},
    # Loading.
    # Loading: its own opaque sky over whatever the scene starts with.
    "goYukleniyor": {"under": [{"name": "susYuklemeZemin", "image": {"fill": 1, "picture": "garden-sky"}},
                               {"name": "susYuklemeLogo", "image": {"fill": 1, "picture": "logo"}, "pos": [0, 300, 0]}]},
    "txYukleniyor": {"color": WHITE},
    "panelGecis": {"under": [{"name": "susGecisZemin", "image": {"fill": 1, "picture": "night"}, "color": [0.45, 0.35, 0.95, 1]}]},
}


def _kids_by_name(o, out):
    out.setdefault(o["name"], []).append(o)
    for c in o.get("children", []):
        _kids_by_name(c, out)


def _move(scene, by, name, parent):
    """Moves object `name` under `parent` (at the end of its children)."""
    objs, dest = by.get(name), by.get(parent)
    if not objs or not dest:
        return

    def drop(lst):
        for i, c in enumerate(lst):
            if c is objs[0]:
                del lst[i]
                return True
            if drop(c.get("children", [])):
                return True
        return False
    if drop(scene["objects"]):
        dest[0].setdefault("children", []).append(objs[0])


def _wrap(scene, by, name, wrapper):
    """Puts a new parent between object `name` and its parent."""
    objs = by.get(name)
    if not objs:
        return

    def swap(lst):
        for i, c in enumerate(lst):
            if c is objs[0]:
                lst[i] = dict(wrapper, children=[c])
                return True
            if swap(c.get("children", [])):
                return True
        return False
    swap(scene["objects"])


def _inner(by, name, wrapper):
    """Puts a new object between `name` and all of its children."""
    for o in by.get(name, [])[:1]:
        o["children"] = [dict(wrapper, children=o.get("children", []))]


# The menu's and the play screen's top and bottom rows, which keep to the
# screen's edges on a screen taller than 9:16 (the board, the topic and the
# menu's middle stay in the middle).
ANCHORS = {
    "top": ["susJetonMenuZemin", "susJetonMenuSimge", "txJetonMenu", "btnGece", "btnKapat", "btnSes", "btnKuSes",
            "susJetonZemin", "susJetonSimge", "txJeton", "bolumTx", "seviyeResimOyun", "goBolumSimgeOyn", "btnMenu",
            "goZarfZemin", "extrAtes", "goZarfHedef"],
    "bottom": ["goRekorlarBtn", "goBildirimBtn", "goRekReklam", "btnYorum", "goPaylasBtn", "goMarketBtn",
               "goMesajVarButon", "txOyuncuNo", "txSurumYazi",
               "btnBasaAl", "btnHizliGec", "btnIpucu", "goBirikenDamlaButon", "imIbre", "imCemberIbre", "txYuzdeEkstraKelime",
               "txEkstraBaslik", "goEkstraKelime", "btnBedavaJeton", "btnBedavaDamla"],
}


def anchor(scene):
    by = {}
    for o in scene["objects"]:
        _kids_by_name(o, by)
    for edge, names in ANCHORS.items():
        for name in names:
            if not by.get(name):
                raise SystemExit(f"look.py: the anchored object {name} is not in the scene")
            for o in by[name]:
                o["anchor"] = edge


def dress(scene):
    by = {}
    for o in scene["objects"]:
        _kids_by_name(o, by)
    for name, look in LOOK.items():
        for o in by.get(name, []):
            for k, v in (look or {}).items():
                if k == "image":
                    o["image"] = dict(v) if isinstance(v, dict) else {"fill": 1, "picture": v}
                elif k == "picture":
                    o.setdefault("image", {"fill": 1})["picture"] = v
                elif k in ("size", "color", "align", "box") and "text" in o:
                    o["text"][k] = v
                elif k == "line_color":
                    o["line"]["color"] = v
                elif k == "under":
                    o["children"] = list(v) + o.get("children", [])
                elif k == "children":
                    o["children"] = o.get("children", []) + list(v)
                else:
                    o[k] = v
    # Box letters and screws sit on the middle of the box, which is drawn
    # from the corner of its board cell.
    for n in range(63):
        for o in by.get(f"kutu{n:02d}", []):
            for c in o.get("children", []):
                if c["name"] in ("harf", "vida"):
                    c["pos"] = [1.7, 1.7, -0.01]
    # How each effect is drawn (its particles' "style"): the celebration's
    # fireworks open into a coloured ball, the fires flicker upwards, the
    # word's explosion slots burst; the counters' and the envelope's slots
    # (25-28, 42) and every other effect twinkle.
    for o in by.get("psHavaiFisek", []):
        o["particles"]["style"] = "firework"
    for name in ("ates", "extrAtes"):
        for o in by.get(name, []):
            o["particles"]["style"] = "fire"
    for k in range(43):
        if not (25 <= k <= 28 or k == 42):
            for o in by.get(f"patlama{k}", []):
                o["particles"]["style"] = "burst"
    # The pop-up's card: the game grows it to a scale of 1.81, so its picture
    # and contents stand in a frame of scale 0.55 and are laid out at 1.
    for o in by.get("tPopup", [])[:1]:
        o.pop("image", None)
        o["children"] = [{"name": "susPopupIcerik", "scale": [0.55, 0.55, 1],
                          "children": [{"name": "susPopupKart", "image": {"fill": 1, "picture": "panel"}, "scale": [1.05, 1.0, 1]}]
                          + o.get("children", [])}]
    # The rank-up card grows to a scale of 0.008: its contents at 1.
    # The game pulses the envelope about a scale of 1: a sprite in the canvas.
    _wrap(scene, by, "goZarf", {"name": "susZarfOlcek", "scale": [80, 80, 1]})
    _wrap(scene, by, "btnMarketBedavaJeton", {"name": "susMarketVideoOlcek", "pos": [-90, -40, 0], "scale": [2.4, 2.4, 1]})
    _inner(by, "goYeniSeviyeGecis", {"name": "susYeniSeviyeOlcek", "scale": [125, 125, 1]})
    # The night curtain darkens the sky behind every screen; the screens'
    # own pictures and texts stay as readable as by day.
    for k in by.get("goKanvas", [])[:1]:
        kids = k["children"]
        curtain = [c for c in kids if c["name"] == "goGecePerde"]
        k["children"] = curtain + [c for c in kids if c["name"] != "goGecePerde"]
    # The rank bar belongs to the menu (it would otherwise show over the board).
    _move(scene, by, "rankBar", "panelMenu")
    # The board and its backdrop, whatever their size, stay inside the canvas.
    # Its top stays under the word strip, its bottom over the hint balloon.
    _wrap(scene, by, "tTabloGrup", {"name": "susTabloCerceve", "scale": [0.8, 0.8, 1], "pos": [26, 60, 0]})
    # The rank list and its dial start low on the screen, under the rank
    # screen's title; the game moves both as the dial turns.
    # Both scroll inside a frame between the title and the play button.
    _wrap(scene, by, "rtContent", {"name": "susSeviyeListe", "pos": [70, -560, 0]})
    _move(scene, by, "goKadran", "rtContent")
    for o in by.get("goSeviyeler", [])[:1]:
        kids = o["children"]
        inside = [c for c in kids if c["name"] == "susSeviyeListe"]
        inside.insert(0, {"name": "susSeviyeYol", "image": {"fill": 1, "picture": "track"}, "pos": [135, 0, 0], "scale": [1, 1.48, 1]})
        rest = [c for c in kids if c not in inside]
        at = next(i for i, c in enumerate(rest) if not c["name"].startswith("sus"))
        rest.insert(at, {"name": "susSeviyeCerceve", "pos": [0, 40, 0], "clip": [1000, 1480, 0], "children": inside})
        o["children"] = rest
    # The reward panel's banner and text grow from tiny scales the game sets.
    _wrap(scene, by, "goKazandiniz", {"name": "susKazandinizOlcek", "scale": [11000, 11000, 1]})
    _wrap(scene, by, "goOdulYazi", {"name": "susOdulYaziOlcek", "scale": [94, 94, 1]})
    # How to play: three boxes, a trace across them and a finger.
    for o in by.get("panelNasilOynanir", []):
        # The box picture is drawn from its corner: the letter goes on its middle.
        demo = [{"name": f"susNasilKutu{k}", "image": {"fill": 1, "picture": "box"}, "scale": [0.5, 0.5, 1],
                 "pos": [-275 + 190 * k, -25, 0],
                 "children": [{"name": f"susNasilHarf{k}", "text": {"text": "CAT"[k], "size": 200, "color": [0.35, 0.3, 0.4, 1]},
                               "pos": [170, 170, 0]}]}
                for k in range(3)]
        demo.append({"name": "susNasilCizgi", "image": {"fill": 1, "picture": "bar"}, "pos": [0, 60, 0], "scale": [1.1, 0.5, 1]})
        demo.append({"name": "susNasilParmak", "image": {"fill": 1, "picture": "finger"}, "pos": [220, -40, 0]})
        demo.append({"name": "susNasilSimge", "image": {"fill": 1, "picture": "icon-help"}, "pos": [0, 260, 0]})
        # One line of words under the picture.
        demo.append(_label("susNasilYazi", "Slide your finger over the letters\nto spell the words of the topic", 34, WHITE,
                           [0, -115, 0], [860, 110]))
        kids = o.get("children", [])
        card = [c for c in kids if c["name"] in ("susNasilPerde", "susNasilKart")]  # the dim and the card first
        o["children"] = card + demo + [c for c in kids if c not in card]
    # Fixed captions show the edition's language: each label whose text has
    # a Turkish form gets DilKod with both (Turkish first, as DilKod keeps them).
    def _dil(o):
        t = o.get("text", {}).get("text")
        if t in TURKCE and "behaviour" not in o:
            o["behaviour"] = "DilKod"
            o["strings"] = [TURKCE[t], t]
        for c in o.get("children", []):
            _dil(c)
    for o in scene["objects"]:
        _dil(o)
    # The bird song loops for as long as it is on.
    for o in by.get("Ambiyans", []):
        o["audio"]["loop"] = True
    return scene
