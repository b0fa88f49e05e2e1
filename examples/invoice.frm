VERSION 5.00
Begin VB.Form frmInvoice
   Caption         =   "Invoice 2024-117"
   ClientHeight    =   8040
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   9480
   BeginProperty Font
      Name            =   "Arial"
      Size            =   9
      Charset         =   0
      Weight          =   400
      Underline       =   0   'False
      Italic          =   0   'False
      Strikethrough   =   0   'False
   EndProperty
   ScaleHeight     =   8040
   ScaleWidth      =   9480
   Begin VB.Label lblCompany
      BackStyle       =   0  'Transparent
      Caption         =   "Harbour Lane Stationery"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   18
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   480
      Left            =   240
      Top             =   120
      Width           =   5400
   End
   Begin VB.Label lblCompanyAddress
      BackStyle       =   0  'Transparent
      Height          =   660
      Left            =   240
      Top             =   600
      Width           =   5400
   End
   Begin VB.Label lblInvoiceNo
      BackStyle       =   0  'Transparent
      Caption         =   "Invoice no."
      Height          =   255
      Left            =   6000
      Top             =   240
      Width           =   1200
   End
   Begin VB.TextBox txtInvoiceNo
      Height          =   315
      Left            =   7260
      Top             =   180
      Width           =   1800
   End
   Begin VB.Label lblDate
      BackStyle       =   0  'Transparent
      Caption         =   "Date"
      Height          =   255
      Left            =   6000
      Top             =   600
      Width           =   1200
   End
   Begin VB.TextBox txtDate
      Height          =   315
      Left            =   7260
      Top             =   540
      Width           =   1800
   End
   Begin VB.Label lblBillTo
      BackStyle       =   0  'Transparent
      Caption         =   "Bill to"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   1440
      Width           =   1200
   End
   Begin VB.TextBox txtCustomer
      Height          =   1095
      Left            =   240
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   1740
      Width           =   4200
   End
   Begin VB.Label lblShipTo
      BackStyle       =   0  'Transparent
      Caption         =   "Ship to"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   4860
      Top             =   1440
      Width           =   1200
   End
   Begin VB.TextBox txtShipTo
      Height          =   1095
      Left            =   4860
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   1740
      Width           =   4200
   End
   Begin VB.Label lblItems
      BackStyle       =   0  'Transparent
      Caption         =   "Items"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   3060
      Width           =   1200
   End
   Begin VB.TextBox txtItems
      BeginProperty Font
         Name            =   "Courier New"
         Size            =   9
         Charset         =   0
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   2055
      Left            =   240
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   3360
      Width           =   8820
   End
   Begin VB.Label lblTotalCaption
      BackStyle       =   0  'Transparent
      Caption         =   "Total due"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   6000
      Top             =   5580
      Width           =   1200
   End
   Begin VB.TextBox txtTotal
      Height          =   315
      Left            =   7260
   Alignment       =   1  'Right Justify
      Top             =   5520
      Width           =   1800
   End
   Begin VB.Label lblTerms
      BackStyle       =   0  'Transparent
      Caption         =   "Terms and conditions"
      BeginProperty Font
         Name            =   "Arial"
         Size            =   9.75
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   255
      Left            =   240
      Top             =   6060
      Width           =   3000
   End
   Begin VB.TextBox txtTerms
      Height          =   1455
      Left            =   240
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      Top             =   6360
      Width           =   8820
   End
   Begin ENPagora5.Pagora Pagora1
      Left            =   9300
      Top             =   120
      _ExtentX        =   1270
      _ExtentY        =   661
      TopMargin       =   1
      TopTitle        =   "Harbour Lane Stationery - Invoice 2024-117"
      FootTitle       =   "Invoice 2024-117 - page"
   End
End
Attribute VB_Name = "frmInvoice"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit
