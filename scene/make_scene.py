#!/usr/bin/env python3
"""Writes scene.json, the description of every object of the game's scene.
Positions are on the 1080 x 1920 design canvas (origin at the centre, y up);
inside the board `tablo` a box sits at (column, row)."""
import json
import os

def o(name, *children, **kw):
    d = {"name": name}
    d.update(kw)
    if children:
        d["children"] = list(children)
    return d

def txt(name, text="", size=48, **kw):
    return o(name, text={"text": text, "size": size}, **kw)

def btn(name, op, *children, **kw):
    return o(name, *children, button={"onClick": op}, **kw)

def img(name, fill=1, pic="", **kw):
    return o(name, image={"fill": fill, "picture": pic}, **kw)

def box(n):
    col, row = (n // 8, n % 8) if n < 56 else (n - 56, 8)
    kids = [o("harf", text={"text": "", "size": 90, "color": [38/255, 4/255, 0, 220/255]}, scale=[0.01, 0.01, 1])]
    if n < 56:
        kids.append(o("vida", sprite={"picture": "screw"}, active=False))
    return o(f"kutu{n:02d}", *kids, pos=[col, row, round(0.7 - 0.1 * row, 2)], scale=[0.28, 0.28, 1],
             sprite={"picture": "box"}, collider={"size": [3.4, 3.4, 0]}, behaviour="KutuKod", active=False)

# Effect slots with a fixed place: 16-23 the word dial, 25 the game panel's
# coin counter, 26 the menu's coin counter, 27 the garden's drop counter.
PATLAMA_YER = {**{k: [0, -7, 0] for k in range(16, 24)}, 25: [3.8, 9.0, 0], 26: [3.8, 8.8, 0], 27: [-3.8, -8.5, 0]}

SOUNDS = [("Ambiyans", 30), ("Kutu", 0.15), ("Düğme", 0.2), ("Hata", 0.4), ("Jeton", 0.3), ("Jeton Kazan", 0.8),
          ("Patlama", 0.3), ("Extra Harf", 0.2), ("Puff", 0.2), ("Alkış", 2), ("Bölüm Sonu", 1.5)]

scene = {"objects": [
    o("OyunYK", behaviour="OyunYK"),
    o("ZarfKod", behaviour="ZarfKod"),
    o("CicekKod", behaviour="CicekKod"),
    o("ReklamKod", behaviour="ReklamKod"),
    o("KayitServisKod", behaviour="KayitServisKod"),
    o("PlayServis", behaviour="PlayServis"),
    o("BildirimKod", behaviour="BildirimKod"),
    o("Paylas", behaviour="Paylas"),
    o("sesler", *[o(n, audio={"clip": n, "length": l}) for n, l in SOUNDS]),
    # The canvas is laid out in pixels of the 1080 x 1920 design; the world
    # (flights, balloons, the hint button) counts in units of 100 pixels.
    o("goKanvas",
      o("panelMenu",
        btn("goPlayButon", "OyunYK.PlayButon", txt("txPlay", "PLAY", 80), pos=[0, -480, 0]),
        o("goMenuZarf", sprite={"picture": "envelope"}, pos=[-330, 420, 0]),
        btn("goBonusButon", "OyunYK.RastgeleBolumButon:4", txt("txBonusBlmMenu", "0"), pos=[330, 420, 0]),
        o("goIkazOynaKazan", sprite={"picture": "mark"}, active=False),
        o("goBBinternetIkaz", text={"text": "", "size": 36}, pos=[330, 300, 0], active=False),
        btn("btnRastgele", "OyunYK.RastgeleBolumButon:1", pos=[330, 200, 0]),
        img("seviyeResimMenu", pic="rank1", pos=[0, 300, 0], button={"onClick": "OyunYK.DereceSimgeButon"}),
        txt("seviyeMenuTx", "", pos=[0, 180, 0]),
        txt("bolumMenuTx", "", pos=[0, -620, 0]),
        txt("txJetonMenu", "100", pos=[380, 880, 0]),
        btn("goRekorlarBtn", "PlayServis.RekorlarButon", pos=[-400, -850, 0]),
        btn("goBildirimBtn", "BildirimKod.BildirimButon", pos=[-200, -850, 0]),
        btn("goPaylasBtn", "Paylas.PaylasButon", pos=[0, -850, 0]),
        btn("goMarketBtn", "OyunYK.MarketButon", pos=[200, -850, 0]),
        btn("goMesajVarButon", "OyunYK.MesajVarButon", pos=[400, -850, 0]),
        btn("btnSes", "OyunYK.SesButon", o("sesKapali", sprite={"picture": "off"}, active=False), pos=[-400, 880, 0]),
        btn("btnKuSes", "OyunYK.KuSesButon", o("kuSesKapali", sprite={"picture": "off"}, active=False), pos=[-250, 880, 0]),
        btn("goHileBtn", "OyunYK.HileButon", pos=[450, -920, 0], active=False),
        o("goHileGiris", active=False),
        txt("txOyuncuNo", "", 30, pos=[0, -920, 0]),
        txt("txSurumYazi", "", 30, pos=[380, -920, 0]),
      ),
      o("panelOyun",
        o("tTabloGrup",
          o("tTabloZemin", sprite={"picture": "board"}, pos=[0, 120, 1]),
          o("tablo", *[box(n) for n in range(63)], pos=[0, 120, 0]),
          o("goMaskot", sprite={"picture": "mascot"}, active=False),
          o("goOdulIpucuFon", o("goOdulIpucu"), active=False),
          o("goIsaretGK", *[o(f"isaret{c}", sprite={"picture": "marker"}, active=False) for c in range(7)], pos=[0, 760, 0]),
          o("goSonHarfCemberi", o("txSonHarfIkaz", text={"text": "", "size": 30}, active=False),
            img("imSonHarfIbre", fill=0, pic="ring"), behaviour="SonHarfCemberiKod", active=False),
          o("goBomba", *[o(f"bomba{k}", sprite={"picture": "bomb"}, active=False) for k in range(15)]),
        ),
        btn("txKonuButon", "OyunYK.KonuButon", txt("txKonu", "", 60), pos=[0, 780, 0]),
        txt("cevap", "", 70, pos=[0, 600, 0]),
        txt("bolumTx", "", pos=[0, 900, 0]),
        txt("txJeton", "100", pos=[380, 900, 0]),
        txt("txKelimeSayisi", "", pos=[-380, 600, 0]),
        img("seviyeResimOyun", pic="rank1", pos=[-420, 900, 0]),
        o("goBolumSimgeOyn", sprite={"picture": "level"}, pos=[-300, 900, 0]),
        o("goBonusBlmYazi", text={"text": "", "size": 40}, active=False),
        o("goHediye3ipucuYazi", text={"text": "", "size": 40}, active=False),
        o("oyunDunya", btn("btnIpucu", "OyunYK.IpucuButon", o("ipucuCikis"), pos=[1.65, -8.5, 0]), scale=[100, 100, 1]),
        o("goUcanIpucu", sprite={"picture": "spark"}, behaviour="UcanIpucuKod", active=False),
        btn("btnMenu", "OyunYK.MenuButon", pos=[-450, 900, 0]),
        btn("btnBasaAl", "OyunYK.BasaAlButon", pos=[-450, -850, 0]),
        btn("btnHizliGec", "OyunYK.HizliGecButon", pos=[450, -700, 0]),
        btn("bolumDegisBtn", "OyunYK.BolumDegistir", active=False),
        o("ipucuCizgi", line={"width": 0.2}, active=False),
        o("cizgi", line={"width": 0.25}),
        o("goKelimeBilgi", txt("txSonAcilanKelime", "", 40, pos=[1080, -3, 0]), pos=[-540, 500, 0]),
        o("goKelimeListesi", txt("txAcilanKelimeListesi", "", 40), scale=[0.5, 0.5, 0.5], active=False),
        img("imIbre", fill=0, pos=[0, -700, 0]),
        img("imCemberIbre", fill=0, pos=[0, -700, 0]),
        txt("txYuzdeEkstraKelime", "", 30, pos=[0, -760, 0]),
        o("panelBolumSonu", txt("bolumSonuTx", ""), txt("mukemmelTx", "", 90), active=False),
        o("balon", txt("balonTx", ""), active=False),
        btn("goExtraBalon", "OyunYK.BalonButon", txt("txExtraBalon", ""), active=False),
        btn("goYardimBalon", "OyunYK.YardimBalonKapatButon", txt("txYardimBalon", ""), active=False),
        btn("btnBedavaJeton", "ReklamKod.BedavaJetonButon", txt("txIzleKazan", "x15"), pos=[-380, -850, 0]),
        btn("btnBedavaDamla", "ReklamKod.BedavaDamlaButon", active=False, pos=[-380, -850, 0]),
        txt("txBonusBlmOyun", "0"),
        txt("txBonusBlmOyunYazi", ""),
        o("goParmak", sprite={"picture": "finger"}, behaviour="ParmakKod", active=False),
        o("ates", particles={"duration": 3}, active=False),
        o("panelDestek", o("goDestek50Jeton"), btn("btnDestekEvet", "OyunYK.DestekButon:1"),
          btn("btnDestekSonra", "OyunYK.DestekButon:2"), btn("btnDestekHayir", "OyunYK.DestekButon:3"), active=False),
        o("panelWhatsAppPaylas", btn("btnPaylasEvet", "OyunYK.WhatsAppPaylasButon:1"),
          btn("btnPaylasSonra", "OyunYK.WhatsAppPaylasButon:2"), btn("btnPaylasHayir", "OyunYK.WhatsAppPaylasButon:3"),
          active=False),
        active=False,
      ),
      o("panelMarket", btn("btnMarketBedavaJeton", "ReklamKod.BedavaJetonButon"), txt("txMarketIzleKazan", "x15"),
        btn("btnMarketKapat", "OyunYK.MarketButon"), active=False),
      o("rankBar", txt("txIlkBlm", ""), txt("txSonBlm", ""), o("rtSeviyeIbre", sprite={"picture": "bar"})),
      o("goSeviyeler",
        o("rtContent", *[o(f"seviyeSatir{r:02d}" if r <= 16 else "seviyeSatirYakinda",
                           txt("txSeviyeIsim", ""), txt("txKutuSayisi", "", 30), txt("txBolumNo", "", 30),
                           img("imSeviye"), o("goOdul", sprite={"picture": "gift"}), behaviour="SeviyeKod")
                         for r in range(1, 18)]),
        o("goKadran", txt("txKadran", "")),
        btn("btnSeviyeOyna", "OyunYK.SeviyeOynaButon", txt("txSeviyeOyna", "PLAY")),
        btn("btnSeviyeKapat", "OyunYK.DereceSimgeButon"),
        active=False),
      o("panelKutlama",
        o("goYeniSeviyeGecis", img("yeniSeviyeResim"), txt("yeniSeviyeTx", "", 80), txt("yeniSeviyeAciklamaTx", "", 40),
          scale=[0.008, 0.008, 0.008], active=False),
        o("goYeniCicekGecis", active=False),
        active=False),
      o("panelNasilOynanir", btn("btnNasilKapat", "OyunYK.NasilOynanirButon"), active=False),
      o("panelKarsilama", txt("txKarsilama", ""),
        o("goKarsilamaEH", btn("btnKarsilamaEvet", "OyunYK.KarsilamaEVETbuton"),
          btn("btnKarsilamaHayir", "OyunYK.KarsilamaHAYIRbuton")),
        o("goKarsilamaBLM", *[btn(f"btnAtla{n}", f"OyunYK.AtlaButon:{n}") for n in (50, 100, 200)], active=False),
        active=False),
      o("panelMesaj", active=False),
      o("panelPolitika", active=False),
      o("panelPopup",
        btn("tPopup", "OyunYK.PopupButon:true", txt("txPopupBaslik", ""), txt("txPopup", ""), img("imPopup"),
            btn("popupButon", "OyunYK.PopupButon:false", txt("txPopupButon", "")),
            btn("goPopupKapatBtn", "OyunYK.PopupKapatButon")),
        active=False),
      o("panelGecis", img("imGecisLogo", fill=0.1, pic="logo"), active=False),
      o("goYukleniyor", txt("txYukleniyor", "", 70), txt("txYuklemeHata", "", 30, pos=[0, -600, 0])),
      scale=[0.01, 0.01, 1],
    ),
    o("psHavaiFisek", particles={"duration": 4.0, "max": 60}, behaviour="HavaiFisekKod"),
    o("patlama", *[o(f"patlama{k}", particles={"duration": 1.0}, pos=PATLAMA_YER.get(k, [0, 0, 0])) for k in range(30)]),
    o("ucanJeton", *[o(f"ucanJeton{k}", sprite={"picture": "coin"}, behaviour="UcanJeton", active=False) for k in range(10)]),
    o("parca", *[o(f"parca{k}", sprite={"picture": "piece"}, behaviour="ParcaKod", active=False) for k in range(15)]),
    o("ucanHarf", *[o(f"ucanHarf{k}", text={"text": "", "size": 90}, behaviour="UcanHarfKod", active=False) for k in range(20)]),
    o("damlalar", *[o(f"damla{k}", sprite={"picture": "drop"}, active=False) for k in range(10)]),
    o("goZarfHedef", pos=[-3.3, 8.2, 0]),
    o("goBirikenDamlaButon"),
    o("goZarfZemin", active=False),
    o("inEMailKaydet", input={"placeholder": "e-mail"}),
]}

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "scene.json"), "w", encoding="utf-8") as f:
    json.dump(scene, f, ensure_ascii=False, indent=1)
    f.write("\n")
