#!/usr/bin/env python3
"""Writes scene.json, the description of every object of the game's scene.
Positions are on the 1080 x 1920 design canvas (origin at the centre, y up);
inside the board `tablo` a box sits at (column, row)."""
import json
import os
import sys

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
    # The letter stands about half the box's height (bold, as every caption).
    kids = [o("harf", text={"text": "", "size": 160, "color": [38/255, 4/255, 0, 235/255]}, scale=[0.01, 0.01, 1])]
    if n < 56:
        kids.append(o("vida", sprite={"picture": "screw"}, active=False))
    return o(f"kutu{n:02d}", *kids, pos=[col, row, round(0.7 - 0.1 * row, 2)], scale=[0.28, 0.28, 1],
             sprite={"picture": "box"}, collider={"size": [3.4, 3.4, 0]}, behaviour="KutuKod", active=False)

# Effect slots with a fixed place: 16-23 the word dial, 25 the game panel's
# coin counter, 26 the menu's coin counter, 27 the garden's drop counter, 28 a drop
# landing on the soil (placed where it lands), 42 the envelope's burst.
PATLAMA_YER = {**{k: [0, -7, 0] for k in range(16, 24)}, 25: [3.8, 9.0, 0], 26: [3.8, 8.8, 0], 27: [-3.8, -8.5, 0],
               42: [-3.3, 8.2, 0]}

# The sound table in slot order: 0 bird song and 1 the selection tick are
# started directly; the others are played by name.
SOUNDS = [("Ambiyans", 30), ("Kutu", 0.15), ("Patlama", 0.3), ("Bölüm Sonu", 1.5), ("Ateş Harlama", 0.8),
          ("İpucu Patlama", 0.5), ("Vaav", 0.8), ("Alkış", 2), ("Düğme", 0.2), ("Hata", 0.4), ("Puff", 0.2),
          ("Elektrik", 0.6), ("Jeton Kazan", 0.8), ("Jeton", 0.3), ("Damla", 0.2), ("Damla Kazan", 0.4),
          ("Damla Toprak", 0.3), ("Extra Harf", 0.2), ("Havaifişek0", 1), ("Havaifişek1", 1), ("Havaifişek2", 1),
          ("Havaifişek3", 1), ("Havaifişek4", 1), ("Kadran", 1.5), ("Zarf", 0.6)]

# The garden: 21 flowers side by side, 520 pixels apart. Part 0 of each is
# the soil the drops fall onto; the growth display sizes the others. Buds
# 0-2, 3-5, 6-8 and 9-11 belong to flowers 1, 5, 7 and 15.
CICEK_PARCA = {1: 17, 2: 23, 3: 18, 4: 17, 5: 17, 6: 24, 7: 17, 8: 15, 9: 17, 10: 24, 11: 17, 12: 4, 13: 23,
               14: 20, 15: 17, 16: 24, 17: 24, 18: 23, 19: 9, 20: 15, 21: 17}
TOMURCUK = {1: 0, 5: 3, 7: 6, 15: 9}

def parca_yeri(k):
    """Where part k stands: stems from the soil line, leaves along the stem
    on alternate sides, blossoms above them, fanned out (each part grows from
    there by the scale the game gives it)."""
    if k == 0:
        return [0, -200, 0]
    if k <= 4 or k % 4 == 1:
        return [0, -180, 0]
    tier = k // 4
    if k % 4 == 2:
        return [-40 if tier % 2 else 40, -180 + 25 + 35 * tier, 0]
    return [(tier % 3 - 1) * 60 + (20 if k % 4 == 0 else -20), -180 + 90 + 30 * tier, 0]

def cicek(n):
    parts = [o(f"c{n:02d}p{k:02d}", sprite={"picture": f"flower{n:02d}-{k:02d}"},
               pos=parca_yeri(k)) for k in range(CICEK_PARCA[n])]
    if n in TOMURCUK:
        parts += [o(f"tomurcuk{TOMURCUK[n] + b:02d}", sprite={"picture": "bud"}) for b in range(3)]
    return o(f"cicek{n:02d}", *parts, pos=[520 * (n - 1), 0, 0])

def cicek_kutu():
    return o("goCicekKutu",
             o("rtCiceklerKonum", *[cicek(n) for n in range(1, 22)], pos=[0, -480, 0]),
             o("tfDamlaIsaret", sprite={"picture": "drop-mark"}, pos=[0, 300, 0]),
             o("tfDamlaHedefi"),
             pos=[0, -460, 1])

scene = {"objects": [
    o("OyunYK", behaviour="OyunYK"),
    o("ZarfKod", behaviour="ZarfKod"),
    o("CicekKod", behaviour="CicekKod"),
    o("ReklamKod", behaviour="ReklamKod"),
    o("KayitServisKod", behaviour="KayitServisKod"),
    o("PlayServis", behaviour="PlayServis"),
    o("BildirimKod", behaviour="BildirimKod"),
    o("Paylas", behaviour="Paylas"),
    o("GDPRSKod", behaviour="GDPRSKod"),
    o("GeriTusKod", behaviour="GeriTusKod"),
    o("BolumSonuGosterKod", behaviour="BolumSonuGosterKod"),
    o("sesler", *[o(n, audio={"clip": n, "length": l}) for n, l in SOUNDS]),
    # The canvas is laid out in pixels of the 1080 x 1920 design; the world
    # (flights, balloons, the hint button) counts in units of 100 pixels.
    o("goKanvas",
      o("panelMenu",
        btn("goPlayButon", "OyunYK.PlayButon", txt("txPlay", "PLAY", 80), pos=[0, -480, 0]),
        btn("goMenuZarf", "ZarfKod.ZarfButon", txt("txMenuSayac", "", 36, pos=[0, -60, 0]),
            sprite={"picture": "envelope"}, pos=[-330, 420, 0], active=False),
        btn("btnMenuBahce", "CicekKod.DamlaButon:0", txt("txCicekPuanMenu", "0", 36),
            o("goSulamaIkazi", sprite={"picture": "watering-can"}, pos=[-520, 165, 0], active=False),
            pos=[0, 420, 0]),
        btn("btnGece", "OyunYK.GeceModuButon", o("goGeceKapali", sprite={"picture": "off"}), pos=[-100, 880, 0]),
        btn("btnKapat", "OyunYK.KapatButon", pos=[450, 880, 0]),
        btn("btnNasilOynanir", "OyunYK.NasilOynanirButon", pos=[-330, -290, 0]),
        btn("goBonusButon", "OyunYK.RastgeleBolumButon:4", txt("txBonusBlmMenu", "0"), pos=[330, 420, 0]),
        o("goIkazOynaKazan", sprite={"picture": "mark"}, active=False),
        o("goBBinternetIkaz", text={"text": "", "size": 36}, pos=[330, 300, 0], active=False),
        btn("btnRastgele", "OyunYK.RastgeleBolumButon:1", pos=[330, 200, 0]),
        img("seviyeResimMenu", pic="rank1", pos=[0, 300, 0], button={"onClick": "OyunYK.DereceSimgeButon"}),
        txt("seviyeMenuTx", "", pos=[0, 180, 0]),
        txt("bolumMenuTx", "", pos=[0, -620, 0]),
        # The coin counters open the coin panel.
        txt("txJetonMenu", "100", pos=[380, 880, 0], button={"onClick": "OyunYK.MarketButon"}),
        btn("goRekorlarBtn", "PlayServis.RekorlarButon", pos=[-400, -850, 0]),
        btn("goBildirimBtn", "BildirimKod.BildirimButon", o("goBildirimKapali", sprite={"picture": "off"}, active=False),
            pos=[-200, -850, 0]),
        o("goRekReklam", btn("goRekButon", "ReklamButonKod.ReklamButon", img("imRekSimge", pic="ad-zep"),
                             txt("txRekOyunIsim", "", 30, pos=[0, -90, 0])),
          behaviour="ReklamButonKod", pos=[-400, -650, 0]),
        btn("btnYorum", "OyunYK.YorumButon", pos=[400, -650, 0]),
        btn("goPaylasBtn", "Paylas.PaylasButon", pos=[0, -850, 0]),
        btn("goMarketBtn", "OyunYK.MarketButon", pos=[200, -850, 0]),
        btn("goMesajVarButon", "OyunYK.MesajVarButon", pos=[400, -850, 0]),
        btn("btnSes", "OyunYK.SesButon", o("sesKapali", sprite={"picture": "off"}, active=False), pos=[-400, 880, 0]),
        btn("btnKuSes", "OyunYK.KuSesButon", o("kuSesKapali", sprite={"picture": "off"}, active=False), pos=[-250, 880, 0]),
        txt("txOyuncuNo", "", 30, pos=[0, -920, 0]),
        txt("txSurumYazi", "", 30, pos=[380, -920, 0]),
        # The save file to and from a file of the player's: only the web
        # edition, which has no other way to reach it, shows these.
        btn("btnKayitIndir", "OyunYK.KayitIndirButon", active=False),
        btn("btnKayitYukle", "OyunYK.KayitYukleButon", active=False),
      ),
      o("panelOyun",
        o("tTabloGrup",
          o("tTabloZemin", sprite={"picture": "board"}, pos=[0, 120, 1]),
          o("tablo", *[box(n) for n in range(63)], pos=[0, 120, 0]),
          o("goMaskot", sprite={"picture": "mascot"}, active=False),
          o("goOdulIpucuFon", o("goOdulIpucu"), active=False),
          o("goIsaretGK", *[o(f"isaret{c}", sprite={"picture": "marker"}, active=False) for c in range(7)], pos=[0, 760, 0]),
          # The last-letter ring: its help label says what the ring counts down to.
          o("goSonHarfCemberi", o("txSonHarfIkaz", text={"text": "+5", "size": 30, "color": [0.85, 0.55, 0, 1]},
                                  pos=[250, 230, -0.5], scale=[3, 3, 1], active=False),
            img("imSonHarfIbre", fill=0, pic="ring", scale=[2.2, 2.2, 1]), behaviour="SonHarfCemberiKod", active=False),
          o("goBomba", *[o(f"bomba{k}", sprite={"picture": "bomb"}, active=False) for k in range(15)]),
        ),
        btn("txKonuButon", "OyunYK.KonuButon", txt("txKonu", "", 60), pos=[0, 780, 0]),
        txt("cevap", "", 70, pos=[0, 600, 0]),
        txt("bolumTx", "", pos=[0, 900, 0]),
        txt("txJeton", "100", pos=[380, 900, 0], button={"onClick": "OyunYK.MarketButon"}),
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
        btn("btnKelimeListesi", "OyunYK.KelimeListesiButon", pos=[-380, 500, 0]),
        btn("goZarfZemin", "ZarfKod.ZarfButon",
            o("goZarf", sprite={"picture": "envelope"}), txt("txSayac", "", 36, pos=[0, -60, 0]),
            pos=[-330, 820, 0], active=False),
        o("extrAtes", particles={"duration": 1.2}, pos=[-330, 820, 0]),
        btn("goBirikenDamlaButon", "CicekKod.DamlaButon:0", txt("txDamlaButon", "0", 36), pos=[-240, -850, 0]),
        o("parentOyun"),
        img("imIbre", fill=0, pos=[0, -700, 0]),
        img("imCemberIbre", fill=0, pos=[0, -700, 0]),
        txt("txYuzdeEkstraKelime", "", 30, pos=[0, -760, 0]),
        # The extra-word gauge's caption, and where an extra word lands.
        txt("txEkstraBaslik", "EXTRA WORDS", 26, pos=[-50, -738, 0]),
        # Why the gauge rises while the player rests: online it fills by itself.
        txt("txEkstraCevrimici", "FILLS BY ITSELF ONLINE", 22, pos=[-50, -888, 0], active=False),
        o("goEkstraKelime", txt("txEkstraKelime", "", 56), pos=[-50, -650, 0], active=False),
        o("panelBolumSonu", txt("bolumSonuTx", ""), txt("mukemmelTx", "", 90), active=False),
        # What the level earned, shown while the level ends.
        o("goBolumKazanc", txt("txBolumKazanc", "", 48), pos=[0, -400, 0], active=False),
        o("balon", txt("balonTx", ""), active=False),
        btn("goExtraBalon", "OyunYK.BalonButon", txt("txExtraBalon", ""), active=False),
        btn("goYardimBalon", "OyunYK.YardimBalonKapatButon", txt("txYardimBalon", ""), active=False),
        btn("btnBedavaJeton", "OyunYK.BedavaJeton", txt("txIzleKazan", "x15"), pos=[-380, -850, 0]),
        btn("btnBedavaDamla", "CicekKod.BedavaDamla:true", active=False, pos=[-380, -850, 0]),
        txt("txBonusBlmOyun", "0"),
        txt("txBonusBlmOyunYazi", ""),
        # The tutorial finger: an image, drawn at its picture's size on the canvas.
        img("goParmak", pic="finger", behaviour="ParmakKod", active=False),
        o("ates", particles={"duration": 3}, active=False),
        o("panelDestek", o("goDestek50Jeton"), btn("btnDestekEvet", "OyunYK.DestekButon:1"),
          btn("btnDestekSonra", "OyunYK.DestekButon:2"), btn("btnDestekHayir", "OyunYK.DestekButon:3"), active=False),
        o("panelWhatsAppPaylas", btn("btnPaylasEvet", "OyunYK.WhatsAppPaylasButon:1"),
          btn("btnPaylasSonra", "OyunYK.WhatsAppPaylasButon:2"), btn("btnPaylasHayir", "OyunYK.WhatsAppPaylasButon:3"),
          active=False),
        active=False,
      ),
      o("panelMarket", btn("btnMarketBedavaJeton", "OyunYK.BedavaJeton"), txt("txMarketIzleKazan", "x15"),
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
        o("parentCicekKutlama"),
        o("goHale", sprite={"picture": "halo"}, active=False),
        txt("txEfekt", "", 90, pos=[0, 500, 0], active=False),
        active=False),
      o("panelCiceklerim",
        o("parentCicekler", cicek_kutu()),
        txt("txDamlaPanel", "", 50, pos=[0, 700, 0]),
        txt("txCicekPuan", "0", 40, pos=[0, 820, 0]),
        txt("txDamlaInternet", "", 30, pos=[0, -900, 0]),
        btn("goSolaButon", "CicekKod.SonrakiCicekButon:-1", pos=[-450, 0, 0]),
        btn("goSagaButon", "CicekKod.SonrakiCicekButon:1", pos=[450, 0, 0]),
        btn("goDamlaAlButon", "CicekKod.DamlaButon:2", txt("txSulaJetonGeriSay", "", 30),
            o("goSulaJetonEngel", sprite={"picture": "blocker"}, active=False), pos=[-300, -780, 0]),
        btn("goDamlaReklamButon", "CicekKod.BedavaDamla:false", txt("txSulaReklamGeriSay", "", 30),
            o("goSulaReklamEngel", sprite={"picture": "blocker"}, active=False), pos=[300, -780, 0]),
        o("goExtraDamla", img("imDakika", fill=0, pic="dial"), img("imDamlaibre", fill=0, pic="dial"),
          pos=[0, -600, 0]),
        btn("btnCiceklerimKapat", "CicekKod.CiceklerimKapatButon", pos=[450, 880, 0]),
        active=False),
      o("panelNasilOynanir", btn("btnNasilKapat", "OyunYK.NasilOynanirButon"),
        btn("btnNasilTamam", "OyunYK.NasilOynanirButon"),
        o("goHileYer", btn("goHileBtn", "OyunYK.HileButon", active=False), pos=[450, -920, 0]),
        o("goHileGiris", o("hileKodTx", input={"placeholder": "0*0*0*0", "limit": 60}),
          btn("btnHileTamam", "OyunYK.HileTamamButon"), active=False),
        behaviour="NasilOynanirKod", active=False),
      o("panelKarsilama", txt("txKarsilama", ""),
        o("goKarsilamaEH", btn("btnKarsilamaEvet", "OyunYK.KarsilamaEVETbuton"),
          btn("btnKarsilamaHayir", "OyunYK.KarsilamaHAYIRbuton")),
        o("goKarsilamaBLM", *[btn(f"btnAtla{n}", f"OyunYK.AtlaButon:{n}") for n in (50, 100, 200)], active=False),
        active=False),
      o("panelMesaj", active=False),
      o("panelPolitika", active=False),
      # The online services' panels: the account, its questions, messages,
      # corrections, leaderboards, consent and the house video card.
      o("panelEMailKayit",
        o("goKatdetAc", btn("btnOyunumuKaydet", "KayitServisKod.OyunumuKaydetButon", txt("txOyunumuKaydet", "SAVE MY GAME")),
          btn("btnOyunumuAc", "KayitServisKod.OyunumuAcButon", txt("txOyunumuAc", "OPEN MY GAME"), pos=[0, -200, 0])),
        o("goKaydet", o("inEMailKaydet", input={"placeholder": "e-mail", "limit": 120}),
          btn("btnEMailKaydet", "KayitServisKod.EMailKaydetButon", pos=[0, -200, 0]),
          txt("txKaydetHata", "", 36, pos=[0, -320, 0]), active=False),
        o("goAc", o("inEMailAc", input={"placeholder": "e-mail", "limit": 120}),
          o("inSifre", input={"placeholder": "password", "limit": 128, "password": True}, pos=[0, -120, 0]),
          btn("btnEMailAc", "KayitServisKod.EMailKayitAcButon:1", pos=[0, -240, 0]),
          btn("btnSifreYenile", "KayitServisKod.EMailKayitSifreYenileButon", pos=[0, -360, 0]),
          txt("txAcHata", "", 36, pos=[0, -460, 0]), active=False),
        o("goEMailSifre", txt("txEMail", "", 40), txt("txSifre", "", 40, pos=[0, -80, 0]), active=False),
        o("goBekle", o("goBekleHalka", sprite={"picture": "ring"}), active=False),
        btn("btnEMailKayitKapat", "KayitServisKod.EMailKayitKapatButon", pos=[450, 850, 0]),
        active=False),
      o("goCihazKayitSorPanel", btn("btnCihazKayitEvet", "KayitServisKod.CihazKayitEVETButon"),
        btn("btnCihazKayitHayir", "KayitServisKod.CihazKayitHAYIRButon"), active=False),
      o("goKayitUygulandiPanel", txt("txKayUygAciklamasi", "", 40),
        btn("btnKayitUygulandiKapat", "KayitServisKod.KayitUygulandiKapatButon"), active=False),
      o("goHataPanel", btn("btnHataPanelKapat", "KayitServisKod.HataPanelKapatButon"), active=False),
      o("panelBaglantiHata", btn("btnBaglantiHataKapat", "ReklamKod.BaglantiHataKapatButon"), active=False),
      o("panelMesajVar", txt("txMsjBaslik", "", 50, pos=[0, 500, 0]), txt("txMsjAciklama", "", 40),
        o("goMesajLinkVar", txt("txMsjLinkBaslik", "", 36, pos=[0, -300, 0]),
          btn("btnMesajLink", "OyunYK.MesajLinkButon", txt("txMsjLinkButon", "", 36), pos=[0, -420, 0])),
        btn("goMesajKapatAltButon", "OyunYK.MesajVarButon:true", pos=[0, -600, 0]),
        btn("btnMesajKapat", "OyunYK.MesajVarButon:true", pos=[450, 700, 0]), active=False),
      o("panelDuzeltme", txt("txDuzeltmeYazi", "", 40), btn("btnDuzeltmeEvet", "OyunYK.DuzeltmeButon:true", pos=[-250, -500, 0]),
        btn("btnDuzeltmeHayir", "OyunYK.DuzeltmeButon:false", pos=[250, -500, 0]), active=False),
      o("panelRekorlar", txt("txRekorBaslik", "", 50, pos=[0, 750, 0]), txt("txRekorListe", "", 36),
        txt("txRekorKendi", "", 40, pos=[0, -700, 0]),
        # The board as rows: ranks, names and scores in three columns.
        txt("txRekorSira", "", 36), txt("txRekorAd", "", 36), txt("txRekorSkor", "", 36),
        *[btn(f"btnRekorTablo{n}", f"PlayServis.TabloGoster:{n}", pos=[-300 + 300 * n, 600, 0]) for n in range(3)],
        btn("btnRekorKapat", "PlayServis.TabloKapat", pos=[450, 850, 0]), active=False),
      o("panelOnay", txt("txOnay", "", 40), btn("btnOnayKabul", "GDPRSKod.OnayButon:1", pos=[-250, -500, 0]),
        btn("btnOnayRet", "GDPRSKod.OnayButon:0", pos=[250, -500, 0]), active=False),
      o("panelPopup",
        btn("tPopup", "OyunYK.PopupButon:true", txt("txPopupBaslik", ""), txt("txPopup", ""), img("imPopup"),
            btn("popupButon", "OyunYK.PopupButon:false", txt("txPopupButon", "")),
            btn("goPopupKapatBtn", "OyunYK.PopupKapatButon")),
        active=False),
      o("panelZarf",
        o("goKagit", img("imZarfResim", pic="gun001"), txt("txAciklama", "", 40), scale=[0.011, 0.011, 0.011]),
        btn("btnZarfOdul", "ZarfKod.OdulButon", pos=[-250, -650, 0]),
        btn("btnZarfOdul2X", "ZarfKod.Odul2XButon", pos=[250, -650, 0]),
        o("goZarfDamla", sprite={"picture": "drops"}, pos=[-250, -560, 0]),
        o("goZarfDamla2X", sprite={"picture": "drops"}, pos=[250, -560, 0]),
        o("goZarfJeton", sprite={"picture": "coins"}, pos=[-250, -560, 0]),
        o("goZarfJeton2X", sprite={"picture": "coins"}, pos=[250, -560, 0]),
        o("goOdulPanel", o("goOdulYazi", text={"text": "", "size": 40}), o("goKazandiniz", sprite={"picture": "banner"}),
          o("goOdulYildiz", sprite={"picture": "star"}), behaviour="OdulPanel", pos=[0, -450, 0]),
        active=False),
      o("panelGecis", img("imGecisLogo", fill=0.1, pic="logo"), active=False),
      o("goYukleniyor", txt("txYukleniyor", "", 70), txt("txYuklemeHata", "", 30, pos=[0, -600, 0])),
      o("panelVideo", txt("txVideoSayac", "", 90), btn("btnVideoKapat", "VideoKartKod.KapatButon", pos=[450, 850, 0]),
        sprite={"picture": "video-card"}, behaviour="VideoKartKod", active=False),
      # The back key's question in the menu: quit the game?
      o("panelCikis", txt("txCikis", "", 50),
        btn("btnCikisEvet", "GeriTusKod.CikisEvet", txt("txCikisEvet", "YES", 56)),
        btn("btnCikisHayir", "GeriTusKod.CikisHayir", txt("txCikisHayir", "NO", 56)), active=False),
      # A short notice over everything: a link that could not open, a share copied.
      o("goUyari", txt("txUyari", "", 40), pos=[0, -250, 0], active=False),
      o("goGecePerde", sprite={"picture": "night", "color": [0, 0, 0.1, 0.35]}, active=False),
      scale=[0.01, 0.01, 1],
    ),
    o("psHavaiFisek", particles={"duration": 4.0, "max": 60}, behaviour="HavaiFisekKod"),
    o("patlama", *[o(f"patlama{k}", particles={"duration": 1.0}, pos=PATLAMA_YER.get(k, [0, 0, 0])) for k in range(43)]),
    o("ucanJeton", *[o(f"ucanJeton{k}", sprite={"picture": "coin"}, behaviour="UcanJeton", active=False) for k in range(10)]),
    o("parca", *[o(f"parca{k}", sprite={"picture": "piece"}, behaviour="ParcaKod", active=False) for k in range(15)]),
    o("ucanHarf", *[o(f"ucanHarf{k}", text={"text": "", "size": 90}, behaviour="UcanHarfKod", active=False) for k in range(20)]),
    o("damlalar", *[o(f"damla{k}", sprite={"picture": "drop"}, behaviour="UcanDamla", active=False) for k in range(10)]),
    o("imDamlaNormal", sprite={"picture": "drop"}, scale=[0.3, 0.3, 1], active=False),
    o("imDamlaYuvarlak", sprite={"picture": "drop-round"}, scale=[0.3, 0.3, 1], active=False),
    o("goZarfHedef", pos=[-3.3, 8.2, 0]),
]}

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import look  # noqa: E402  (pictures, places and colours, by object name)
look.dress(scene)
look.anchor(scene)
with open(os.path.join(here, "scene.json"), "w", encoding="utf-8") as f:
    json.dump(scene, f, ensure_ascii=False, indent=1)
    f.write("\n")
